// The top-level widget of a form: an optional menu bar above the client area that holds the form's controls.
#pragma once

#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorn::qt {

class FormWidget : public QWidget {
public:
    FormWidget();

    // Places the menu bar (when set) and the client area.
    void layoutChildren();
    int menuBarHeight() const;

    QWidget* client;
    QPointer<QMenuBar> menuBar;
    std::function<bool()> onCloseRequest; // false keeps the form open
    std::function<void()> onShown;
    std::function<void()> onResized;
    std::function<void()> onLayout; // after the client area was placed

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace vorn::qt
