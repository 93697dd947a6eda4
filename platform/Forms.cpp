/*
 * Application and form code on Qt. TApplication owns the QApplication, an input hold, and every
 * form made through CreateForm. The first form adopted becomes the main form, and Run shows it and
 * stays in QApplication::exec until Terminate. Each TForm wraps a FormWidget, a top-level QWidget
 * with an optional menu bar above a client widget. The widget's hooks call back into the form: a
 * close request runs OnCloseQuery, shows and resizes refresh the transparency mask and fire
 * events, and each layout realigns the child controls. The global Application points at the live
 * application object.
 */
#include "platform/Forms.h"

#include "platform/Exception.h"
#include "platform/qt/Colors.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/FormWidget.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QScreen>

#include <filesystem>
#include <system_error>

namespace vorn {

// Set by the TApplication constructor and reset to null by its destructor.
TApplication* Application = nullptr;

// forms owns every created form; mainForm points into it without owning. terminated records
// Terminate even before Run, and running is true only while exec runs.
struct ApplicationImpl {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<qt::InputHold> hold;
    std::vector<std::unique_ptr<TForm>> forms;
    TForm* mainForm = nullptr;
    std::string title;
    std::string argv0;
    bool terminated = false;
    bool running = false;
};

namespace qt {

// A null parent makes the form a top-level window; client is the child that holds the form's
// controls.
FormWidget::FormWidget() : QWidget(nullptr), client(new QWidget(this)) {}

int FormWidget::menuBarHeight() const
{
    // A menu bar that reports a height for the current width uses it; otherwise its size hint
    // gives the height. Without a menu bar the result is 0.
    return menuBar ? menuBar->heightForWidth(width()) > 0 ? menuBar->heightForWidth(width()) : menuBar->sizeHint().height()
                   : 0;
}

void FormWidget::layoutChildren()
{
    const int top = menuBarHeight();
    if (menuBar)
        menuBar->setGeometry(0, 0, width(), top);
    // The client fills the area below the bar; max keeps its height at 0 when the form is shorter
    // than the bar.
    client->setGeometry(0, top, width(), std::max(0, height() - top));
    if (onLayout)
        onLayout();
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // Without a hook the close is accepted.
    if (onCloseRequest && !onCloseRequest())
        event->ignore();
    else
        event->accept();
}

void FormWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events the window system sends on its own are marked spontaneous and are skipped, so
    // onShown follows only the program's own shows.
    if (!event->spontaneous() && onShown)
        onShown();
}

void FormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Children are placed before onResized runs, so OnResize handlers see the new layout.
    layoutChildren();
    if (onResized)
        onResized();
}

} // namespace qt

struct TForm::Impl {
    qt::FormWidget* widget = nullptr;
    std::string caption;
    TPosition position = TPosition::Designed;
    TFormBorderStyle border = TFormBorderStyle::Sizeable;
    TFormStyle style = TFormStyle::Normal;
    bool transparent = false;
    TColor transparentColor = clBlack;

    // Rebuilds the window flags from border and style; Sizeable keeps a plain Qt::Window. Qt hides
    // a visible widget when its flags change, so it is shown again.
    void applyFlags()
    {
        Qt::WindowFlags flags = Qt::Window;
        switch (border) {
        case TFormBorderStyle::Sizeable: break;
        case TFormBorderStyle::Dialog:
            flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            break;
        case TFormBorderStyle::ToolWindow:
            flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
            break;
        case TFormBorderStyle::None: flags = Qt::Window | Qt::FramelessWindowHint; break;
        }
        if (style == TFormStyle::StayOnTop)
            flags |= Qt::WindowStaysOnTopHint;
        const bool visible = widget->isVisible();
        widget->setWindowFlags(flags);
        if (visible)
            widget->show();
    }

    // Dialog and tool-window borders do not let the user resize the form.
    bool fixedSize() const { return border == TFormBorderStyle::Dialog || border == TFormBorderStyle::ToolWindow; }

    // For fixed borders the size is locked through setFixedSize. The layout runs directly because
    // Qt delays the resize event of a hidden widget until it is shown.
    void resize(QSize size)
    {
        if (fixedSize())
            widget->setFixedSize(size);
        else
            widget->resize(size);
        widget->layoutChildren();
    }

    void place(TForm& self)
    {
        if (position == TPosition::Designed)
            return;
        // Without a primary screen the area is an empty rectangle.
        QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
        // OwnerFormCenter centres the form on the main form only when that form is visible and is
        // not this form; otherwise the form is centred on the screen.
        if (position == TPosition::OwnerFormCenter && Application) {
            TForm* owner = Application->MainForm();
            if (owner && owner != &self && owner->Visible())
                area = owner->m_impl->widget->frameGeometry();
        }
        // Creating the native window lets frameGeometry include the decoration.
        widget->winId(); // the platform window knows its frame
        const QSize frame = widget->frameGeometry().size();
        // With an area of 1920 x 1040 at the origin and a 400 x 300 frame, the centre (959, 519)
        // moves the frame to (759, 369).
        widget->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2)); // places the frame
    }

    void updateMask()
    {
        // With transparency off the form has no mask.
        if (!transparent) {
            widget->clearMask();
            return;
        }
        widget->clearMask();
        const QImage image = widget->grab().toImage();
        // The pixels of that colour come out as the bitmap's background, which setMask leaves out.
        const QImage mask = image.createMaskFromColor(qt::toQColor(transparentColor).rgb(), Qt::MaskInColor);
        widget->setMask(QBitmap::fromImage(mask));
    }
};

TForm::TForm() : TWinControl(nullptr), m_impl(std::make_unique<Impl>())
{
    auto* widget = new qt::FormWidget();
    m_impl->widget = widget;
    core().setWidget(widget, widget->client);
    // The same hook serves the window's close button and Close. An OnCloseQuery handler may clear
    // canClose, and allowing the main form to close ends the application.
    widget->onCloseRequest = [this] {
        bool canClose = true;
        // A false result from fire keeps the form open, whatever canClose holds.
        if (!qt::fire(OnCloseQuery, this, canClose))
            canClose = false;
        if (canClose && Application && Application->MainForm() == this)
            Application->Terminate();
        return canClose;
    };
    // Every layout pass realigns the form's controls.
    widget->onLayout = [this] { core().realign(); };
    widget->onShown = [this] {
        // The mask is computed from a grab of the painted form, so it is refreshed each time the
        // form is shown.
        m_impl->updateMask();
        qt::fire(OnShow, this);
    };
    widget->onResized = [this] {
        // Only a visible transparent form needs a new mask for its new size.
        if (m_impl->transparent && m_impl->widget->isVisible())
            m_impl->updateMask();
        qt::fire(OnResize, this);
    };
}

TForm::~TForm()
{
    // The hooks are cleared first so that events raised while the window hides cannot call into a
    // form being destroyed.
    m_impl->widget->onCloseRequest = nullptr;
    m_impl->widget->onShown = nullptr;
    m_impl->widget->onResized = nullptr;
    m_impl->widget->onLayout = nullptr;
    m_impl->widget->hide();
}

const std::string& TForm::Caption() const { return m_impl->caption; }

void TForm::SetCaption(const std::string& caption)
{
    m_impl->caption = caption;
    // "[*]" is Qt's placeholder for a modified mark; doubled it shows as itself.
    m_impl->widget->setWindowTitle(qt::toQt(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void TForm::Show()
{
    // Placement happens only when the form becomes visible, so showing a form that is already on
    // screen does not move it.
    if (!m_impl->widget->isVisible())
        m_impl->place(*this);
    m_impl->widget->show();
    m_impl->widget->raise();
    m_impl->widget->activateWindow();
}

void TForm::Hide() { m_impl->widget->hide(); }

bool TForm::Visible() const { return m_impl->widget->isVisible(); }

void TForm::Close()
{
    // Close runs the same check as the window's close button, so OnCloseQuery and ending the main
    // loop apply; the form is only hidden.
    if (m_impl->widget->onCloseRequest())
        m_impl->widget->hide();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_impl->border = style;
    m_impl->applyFlags();
    // Re-applying the current size locks it when the new border is Dialog or ToolWindow.
    m_impl->resize(m_impl->widget->size());
}

void TForm::SetFormStyle(TFormStyle style)
{
    m_impl->style = style;
    m_impl->applyFlags();
}

void TForm::SetPosition(TPosition position) { m_impl->position = position; }

void TForm::SetClientSize(int width, int height)
{
    // The menu bar is added on top: with a 24-pixel bar, a client of 300 x 200 makes the widget
    // 300 x 224.
    m_impl->resize(QSize(width, height + m_impl->widget->menuBarHeight()));
}

void TForm::SetSize(int width, int height)
{
    // The outer size includes the frame, as far as the platform tells it before the form is shown.
    m_impl->widget->winId();
    // frame is the decoration's extra size. For a frame geometry of 410 x 330 around a 400 x 300
    // widget it is 10 x 30, so SetSize(400, 300) gives a 390 x 270 widget.
    const QSize frame = m_impl->widget->frameGeometry().size() - m_impl->widget->size();
    m_impl->resize(QSize(width, height) - frame);
}

void TForm::SetMinSize(int width, int height) { m_impl->widget->setMinimumSize(width, height); }

void TForm::SetTransparentColorValue(TColor color)
{
    m_impl->transparentColor = color;
    if (m_impl->widget->isVisible())
        m_impl->updateMask();
}

void TForm::SetTransparentColor(bool enabled)
{
    m_impl->transparent = enabled;
    if (m_impl->widget->isVisible())
        m_impl->updateMask();
}

TApplication::TApplication(int& argc, char** argv) : m_impl(std::make_unique<ApplicationImpl>())
{
    // argv[0] is kept as ExeName's fallback.
    m_impl->argv0 = argc > 0 ? argv[0] : "";
    m_impl->app = std::make_unique<QApplication>(argc, argv);
    // Closing windows does not end the loop; only Terminate does.
    QApplication::setQuitOnLastWindowClosed(false);
    m_impl->hold = std::make_unique<qt::InputHold>();
    Application = this;
}

TApplication::~TApplication()
{
    // Forms go first, while the QApplication their widgets need still exists, and the input hold
    // goes before the application.
    DestroyForms();
    m_impl->hold.reset();
    m_impl->app.reset();
    Application = nullptr;
}

void TApplication::Initialize() {}

const std::string& TApplication::Title() const { return m_impl->title; }

void TApplication::SetTitle(const std::string& title) { m_impl->title = title; }

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm* raw = form.get();
    m_impl->forms.push_back(std::move(form));
    // The first form adopted becomes the main form.
    if (!m_impl->mainForm)
        m_impl->mainForm = raw;
    // OnCreate fires once the form is stored, so the handler already sees MainForm set.
    qt::fire(raw->OnCreate, raw);
}

TForm* TApplication::MainForm() const { return m_impl->mainForm; }

void TApplication::Run()
{
    // The main form is shown even after an early Terminate, but then Run returns without entering
    // the loop; without a main form it returns at once.
    if (m_impl->mainForm)
        m_impl->mainForm->Show();
    if (m_impl->terminated || !m_impl->mainForm)
        return;
    m_impl->running = true;
    QApplication::exec();
    m_impl->running = false;
}

void TApplication::Terminate()
{
    m_impl->terminated = true;
    // exit is called only while exec runs; otherwise the flag makes the next Run return before the
    // loop.
    if (m_impl->running)
        QCoreApplication::exit(0);
}

bool TApplication::Terminated() const { return m_impl->terminated; }

void TApplication::ProcessMessages() { m_impl->hold->processMessages(); }

void TApplication::ShowBusy() { m_impl->hold->markBusy(); }

std::string TApplication::ExeName() const
{
    std::error_code ec;
    // On Linux /proc/self/exe links to the running executable. If it cannot be read, argv[0] is
    // made absolute against the current folder.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return path.string();
    return std::filesystem::absolute(m_impl->argv0, ec).string();
}

TMsgResult TApplication::MessageBox(const std::string& text, const std::string& caption, TMsgButtons buttons)
{
    return dialogService().messageBox(text, caption, buttons);
}

void TApplication::ShowException(const std::exception& error)
{
    // The library's own Exception shows Message(); any other exception shows what().
    const auto* own = dynamic_cast<const Exception*>(&error);
    dialogService().showException(own ? own->Message() : std::string(error.what()), m_impl->title);
}

void TApplication::HandleException()
{
    // The display itself must not throw into Qt's event dispatch.
    try {
        // Must be called while an exception is being handled; a bare throw with none active ends
        // the program through std::terminate.
        try {
            throw;
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            ShowException(Exception(""));
        }
    } catch (...) {
    }
}

void TApplication::DestroyForms()
{
    while (!m_impl->forms.empty()) {
        // The newest form is taken out of the list before OnDestroy fires.
        std::unique_ptr<TForm> form = std::move(m_impl->forms.back());
        m_impl->forms.pop_back();
        qt::fire(form->OnDestroy, form.get());
        // mainForm is cleared so it never points at a deleted form.
        if (m_impl->mainForm == form.get())
            m_impl->mainForm = nullptr;
        form.reset();
    }
    // Resetting terminated lets a later Run enter the loop again.
    m_impl->terminated = false;
}

} // namespace vorn
