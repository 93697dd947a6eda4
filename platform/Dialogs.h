// Message boxes and file dialogs, all through one replaceable service (the test seam).
#pragma once

#include "platform/Component.h"

#include <optional>
#include <string>

namespace vorn {

// Buttons of a message box.
enum class TMsgButtons { Ok, YesNo, YesNoCancel };
// The button that closed a message box (Cancel also when a Yes/No/Cancel box is closed without a button).
enum class TMsgResult { Ok, Cancel, Yes, No };

// What a file dialog is asked to show.
struct FileDialogRequest {
    bool save = false;        // a save dialog, else an open dialog
    std::string title;        // "" gives the platform's default title
    std::string filter;       // "description|patterns|description|patterns..."
    int filterIndex = 1;      // 1-based entry of filter shown first
    std::string initialDir;   // "" for the platform's default
    std::string fileName;     // offered name, the one picked last time
};

// What a confirmed file dialog returns.
struct FileDialogAnswer {
    std::string fileName;     // the picked path
    int filterIndex = 1;      // the entry selected when it closed
};

// Every modal question of the program goes through this; tests replace it (see ScriptedDialogs).
class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a box and returns the button pressed.
    virtual TMsgResult messageBox(const std::string& text, const std::string& caption, TMsgButtons buttons) = 0;
    // Runs a file dialog; nothing when it was cancelled.
    virtual std::optional<FileDialogAnswer> fileDialog(const FileDialogRequest& request) = 0;
    // Shows an error that escaped a handler (an OK box).
    virtual void showException(const std::string& message, const std::string& caption) = 0;
};

// Installs a service (nullptr: the real Qt dialogs) and returns the one it replaced.
DialogService* setDialogService(DialogService* service);
// The service in use.
DialogService& dialogService();

// A file dialog; the picked name stays in FileName and is offered at the next Execute.
class TFileDialog : public TComponent {
public:
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& Filter() const { return m_filter; }
    // "description|patterns|..." with patterns separated by ";".
    void SetFilter(const std::string& filter) { m_filter = filter; }
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }
    const std::string& InitialDir() const { return m_initialDir; }
    void SetInitialDir(const std::string& dir) { m_initialDir = dir; }
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    // Runs the dialog; true and FileName set when confirmed. No overwrite question, no must-exist check.
    bool Execute();

protected:
    TFileDialog(TComponent* owner, bool save);

private:
    bool m_save;
    std::string m_title;
    std::string m_filter;
    int m_filterIndex = 1;
    std::string m_initialDir;
    std::string m_fileName;
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, false) {}
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, true) {}
};

} // namespace vorn
