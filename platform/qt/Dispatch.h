// How the layer calls the program's event handlers: every handler runs as a command, an exception that escapes it is
// shown by the application object, and input that arrives while a command processes messages is held back.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace vorn::qt {

// Marks a running command; when the outermost one ends, the held input is delivered again in its order.
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

// Inside a catch block: hands the exception to the application object's display.
void showCurrentException();

// Calls a handler (when set) as a command; false when it threw (the error has then been shown).
template <class Fn, class... Args>
bool fire(const Fn& handler, Args&&... args)
{
    if (!handler)
        return true;
    CommandScope scope;
    try {
        handler(std::forward<Args>(args)...);
        return true;
    } catch (...) {
        showCurrentException();
        return false;
    }
}

// The application-wide filter that holds input back while a command processes pending messages.
class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Processes pending events; input is held when a command runs.
    void processMessages();
    // A modal dialog needs its input even inside processMessages.
    void suspend(bool suspended);
    bool suspended() const { return m_suspended; }
    bool holding() const { return m_holding && !m_suspended; }

    static InputHold* instance();

private:
    friend class CommandScope;
    void release();

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
    int m_depth = 0;
    bool m_holding = false;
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
};

} // namespace vorn::qt
