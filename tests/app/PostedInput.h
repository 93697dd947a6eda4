// Input posted to the real widgets while a command runs, and a probe that counts what arrives, when, and under which
// pointer.
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>

namespace vorn::test {

// Counts key presses that reach a watched widget and posted user events sent to the probe itself, and how many of
// either came while running was true.
class InputProbe : public QObject {
public:
    explicit InputProbe(const bool& running) : m_running(running) {}
    int keys = 0;
    int duringCommand = 0;
    int pumped = 0;          // posted user events handled while running
    int busyWhenPumped = 0;  // of those, the ones handled while the pointer showed the busy cursor

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        pumped += m_running;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        busyWhenPumped += m_running && cursor && cursor->shape() == Qt::WaitCursor;
        return true;
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            ++keys;
            duringCommand += m_running;
        }
        return false;
    }

private:
    const bool& m_running;
};

// A left click at a point of target, posted: it is handled when the message loop next runs.
inline void postClick(QWidget* target, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(target, new QMouseEvent(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                                                            Qt::LeftButton, type == QEvent::MouseButtonPress
                                                                ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

} // namespace vorn::test
