// How the layer calls the program's event handlers: every handler runs as a command, an exception that escapes it is
// shown by the application object, and input that arrives while a busy command runs is dropped.
#pragma once

#include <QEvent>
#include <QObject>
#include <utility>

namespace vorn::qt {

// Marks a running command; when the outermost one ends after it was busy, the input that arrived meanwhile is dropped
// and the pointer shows its own cursor again.
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

// Inside a catch block: hands the exception to the application object's display.
void showCurrentException();

// Calls a handler (when set); false when it threw (the error has then been shown).
template <class Fn, class... Args>
bool notify(const Fn& handler, Args&&... args)
{
    if (!handler)
        return true;
    try {
        handler(std::forward<Args>(args)...);
        return true;
    } catch (...) {
        showCurrentException();
        return false;
    }
}

// Calls a handler (when set) as a command; false when it threw (the error has then been shown).
template <class Fn, class... Args>
bool fire(const Fn& handler, Args&&... args)
{
    if (!handler)
        return true;
    CommandScope scope;
    return notify(handler, std::forward<Args>(args)...);
}

// The application-wide filter that drops input while a busy command runs. Replaying it afterwards would act on
// whatever the command left under the pointer by then, or on a window it hid.
class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Processes pending events; inside a command, input is dropped and the command becomes busy.
    void processMessages();
    // Inside a command: the busy cursor shows until the outermost command ends, which then drops pending input.
    void markBusy();
    bool busy() const { return m_busy; }
    // A modal dialog needs its input even inside processMessages.
    void suspend(bool suspended);
    bool suspended() const { return m_suspended; }

    static InputHold* instance();

private:
    friend class CommandScope;
    void commandEnded();

    int m_depth = 0;
    bool m_pumping = false;
    bool m_busy = false;
    bool m_flushing = false;
    bool m_suspended = false;
};

// Lets a modal dialog receive input for its lifetime.
class HoldSuspender {
public:
    HoldSuspender();
    ~HoldSuspender();
    HoldSuspender(const HoldSuspender&) = delete;
    HoldSuspender& operator=(const HoldSuspender&) = delete;

private:
    bool m_was = false;
    bool m_arrow = false;
};

} // namespace vorn::qt
