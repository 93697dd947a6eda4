#include "platform/qt/Dispatch.h"

#include "platform/Forms.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <cstdio>

namespace vorn::qt {

namespace {

InputHold* g_hold = nullptr;

// Input that starts or steers commands: none of it may act while another command processes messages.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// What the user meant for the screen as it was while the command ran; a move only tells where the pointer is now.
bool isAimedInput(QEvent::Type type) { return isInput(type) && type != QEvent::MouseMove; }

} // namespace

CommandScope::CommandScope()
{
    if (g_hold)
        ++g_hold->m_depth;
}

CommandScope::~CommandScope()
{
    if (g_hold && --g_hold->m_depth == 0)
        g_hold->commandEnded();
}

void showCurrentException()
{
    if (Application) {
        Application->HandleException();
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
    }
}

InputHold::InputHold()
{
    g_hold = this;
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    if (g_hold == this)
        g_hold = nullptr;
}

InputHold* InputHold::instance() { return g_hold; }

bool InputHold::eventFilter(QObject*, QEvent* event)
{
    if (m_suspended)
        return false;
    if (m_pumping)
        return isInput(event->type());
    // Handlers that the last pass runs are commands of their own and get their input.
    return m_flushing && m_depth == 0 && isAimedInput(event->type());
}

void InputHold::processMessages()
{
    if (m_depth > 0)
        markBusy();
    const bool was = m_pumping;
    m_pumping = was || m_depth > 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_pumping = was;
}

void InputHold::markBusy()
{
    if (m_busy || m_flushing || m_depth == 0)
        return;
    m_busy = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void InputHold::suspend(bool suspended) { m_suspended = suspended; }

void InputHold::commandEnded()
{
    if (!m_busy || m_flushing)
        return;
    m_busy = false;
    // Input that came after the command last processed messages waits in the queues: one more pass drops it.
    m_flushing = true;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_flushing = false;
    QGuiApplication::restoreOverrideCursor();
}

HoldSuspender::HoldSuspender()
{
    if (InputHold* hold = InputHold::instance()) {
        m_was = hold->suspended();
        hold->suspend(true);
        // A question asked in the middle of a busy command is answered with the ordinary pointer.
        m_arrow = hold->busy();
        if (m_arrow)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
}

HoldSuspender::~HoldSuspender()
{
    if (InputHold* hold = InputHold::instance()) {
        hold->suspend(m_was);
        if (m_arrow)
            QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace vorn::qt
