// A dialog service for tests: answers from a script, records every question, never blocks.
#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Installed for its lifetime: constructing one replaces the dialog service, destroying it puts the old one back.
class ScriptedDialogs : public DialogService {
public:
    // One question as it was asked.
    struct Asked {
        enum class Kind { MessageBox, OpenDialog, SaveDialog, Exception } kind;
        std::string text;          // box text or exception message
        std::string caption;       // box caption
        TMsgButtons buttons = TMsgButtons::Ok;
        FileDialogRequest request; // for the file dialogs
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next message box returns this button. Unscripted boxes return Ok, No or Cancel (the safe answer).
    void answerBox(TMsgResult result);
    // The next file dialog picks this name (with the filter entry given). Unscripted file dialogs are cancelled.
    void answerFile(std::string fileName, int filterIndex = 1);
    // The next file dialog is cancelled.
    void cancelFile();
    // Everything asked so far, in order.
    const std::vector<Asked>& asked() const { return m_asked; }
    // Forgets what was asked.
    void clearAsked() { m_asked.clear(); }

    TMsgResult messageBox(const std::string& text, const std::string& caption, TMsgButtons buttons) override;
    std::optional<FileDialogAnswer> fileDialog(const FileDialogRequest& request) override;
    void showException(const std::string& message, const std::string& caption) override;

private:
    DialogService* m_previous;
    std::deque<TMsgResult> m_boxAnswers;
    std::deque<std::optional<FileDialogAnswer>> m_fileAnswers;
    std::vector<Asked> m_asked;
};

} // namespace vorn
