#include "platform/qt/Dispatch.h"

#include "platform/Forms.h"

#include <QCoreApplication>

#include <cstdio>

namespace vorn::qt {

namespace {

InputHold* g_hold = nullptr;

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

} // namespace

CommandScope::CommandScope()
{
    if (g_hold)
        ++g_hold->m_depth;
}

CommandScope::~CommandScope()
{
    if (g_hold && --g_hold->m_depth == 0)
        g_hold->release();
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

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!holding() || !isInput(event->type()))
        return false;
    m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

void InputHold::processMessages()
{
    const bool was = m_holding;
    m_holding = was || m_depth > 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_holding = was;
}

void InputHold::suspend(bool suspended) { m_suspended = suspended; }

void InputHold::release()
{
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (Held& h : held)
        if (h.receiver)
            QCoreApplication::postEvent(h.receiver, h.event.release());
}

HoldSuspender::HoldSuspender()
{
    if (InputHold* hold = InputHold::instance()) {
        m_was = hold->suspended();
        hold->suspend(true);
    }
}

HoldSuspender::~HoldSuspender()
{
    if (InputHold* hold = InputHold::instance())
        hold->suspend(m_was);
}

} // namespace vorn::qt

