// The application object and forms: start-up, the message loop, message boxes, the exception display, windows.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class TForm;
struct ApplicationImpl;

// The one application object (see Application). Input that arrives while a busy command runs is dropped: see
// ProcessMessages and ShowBusy.
class TApplication {
public:
    // Makes the Qt application and sets Application; argc and argv must outlive it.
    TApplication(int& argc, char** argv);
    // Destroys the remaining forms (DestroyForms), then the Qt application.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Nothing to prepare on this platform; kept so the program entry reads as usual.
    void Initialize();
    // The title: the caption of message boxes shown for exceptions.
    const std::string& Title() const;
    void SetTitle(const std::string& title);
    // Makes a form of type T into ref, then fires its OnCreate; the first form made becomes the main form.
    template <class T>
    void CreateForm(T*& ref)
    {
        auto form = std::make_unique<T>();
        ref = form.get();
        adoptForm(std::move(form));
    }
    // The first form created, or none.
    TForm* MainForm() const;
    // Shows the main form and runs the message loop until the main form closes or Terminate.
    void Run();
    // Ends the message loop (at once when it runs, else as soon as Run starts it).
    void Terminate();
    // True once Terminate was called.
    bool Terminated() const;
    // Handles pending paints, resizes and timers. Inside a command (an event handler), keyboard and mouse input, menu
    // commands and close requests are dropped, and the command becomes busy (ShowBusy).
    void ProcessMessages();
    // Inside a command: the pointer shows the busy cursor until the outermost command returns, and the keys, mouse
    // buttons and wheel turns that arrive until then are dropped, never replayed. Outside a command: nothing.
    void ShowBusy();
    // Full path of the executable.
    std::string ExeName() const;
    // A message box through the dialog service; returns the button pressed.
    TMsgResult MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons);
    // Shows an exception's message (Exception::Message, what() of others) under the title.
    void ShowException(const std::exception& error);
    // Inside a catch block: shows the exception being handled (an unknown kind with an empty message).
    void HandleException();
    // Fires OnDestroy of every form, newest first, and deletes them; errors are shown and the rest go on. Clears
    // Terminated, so that a test can make forms and run again.
    void DestroyForms();

private:
    void adoptForm(std::unique_ptr<TForm> form);
    std::unique_ptr<ApplicationImpl> m_impl;
};

// The application object while one exists.
extern TApplication* Application;

enum class TFormBorderStyle { Sizeable, Dialog, ToolWindow, None };
enum class TFormStyle { Normal, StayOnTop };
// Where a form appears each time it is shown.
enum class TPosition { Designed, ScreenCenter, OwnerFormCenter };

// A top-level window. Its OnCreate and OnDestroy fire only when the application made it (CreateForm).
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    const std::string& Caption() const;
    void SetCaption(const std::string& caption);
    // Shows the form and brings it to the front (OnShow fires when it becomes visible).
    void Show();
    void Hide();
    // True while the form is on screen.
    bool Visible() const;
    // Asks OnCloseQuery, then hides the form; closing the main form ends the message loop. An error in OnCloseQuery keeps it open.
    void Close();
    void SetBorderStyle(TFormBorderStyle style);
    void SetFormStyle(TFormStyle style);
    void SetPosition(TPosition position);
    // Size of the area below the menu bar.
    void SetClientSize(int width, int height);
    // Outer size (this platform's frames are not counted).
    void SetSize(int width, int height);
    // The smallest outer size the user can give the form.
    void SetMinSize(int width, int height);
    // Makes every pixel of the form painted in this colour see-through.
    void SetTransparentColorValue(TColor color);
    void SetTransparentColor(bool enabled);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnResize;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;

protected:
    TComponent* ownerForChildren() override { return this; }

private:
    friend class TApplication;
    friend struct FormAccess;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vorn
