/*
 * Wraps Qt widgets as the standard controls. Each constructor creates its widget under the
 * parent's widget and hands it to core(), and the accessors cast that widget back. Captions are
 * kept on the control as well as set on the widget. The memo keeps the bytes last given to SetText
 * and the text Qt showed for them, so Text can return those bytes unchanged until something alters
 * the memo.
 */
#include "platform/StdCtrls.h"

#include "platform/qt/ControlCore.h"
#include "platform/qt/KeyChar.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace vorn {

namespace {

class EditWidget : public QLineEdit {
public:
    // Each key press goes to the filter first. When the filter returns true, the event is accepted
    // and the line edit never sees it.
    EditWidget(QWidget* parent, std::function<bool(QKeyEvent*)> filter) : QLineEdit(parent), m_filter(std::move(filter)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_filter && m_filter(event)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<bool(QKeyEvent*)> m_filter;
};

// Inserts a CR before each LF, so Qt's LF-separated plain text becomes CR LF lines: "a\nb" becomes
// "a\r\nb". Any CR already present is kept.
std::string joinedLines(const QString& text)
{
    std::string out = qt::fromQt(text);
    std::string joined;
    joined.reserve(out.size());
    for (char c : out) {
        if (c == '\n')
            joined += '\r';
        joined += c;
    }
    return joined;
}

} // namespace

TLabel::TLabel(TWinControl* parent) : TControl(parent)
{
    auto* label = new QLabel(ControlCore::parentWidget(parent));
    label->setTextFormat(Qt::PlainText);
    core().setWidget(label);
}

TLabel::~TLabel() = default;

void TLabel::SetCaption(const std::string& caption)
{
    m_caption = caption;
    // After every caption change the label is resized to its size hint, keeping Left and Top.
    auto* label = static_cast<QLabel*>(core().widget.data());
    label->setText(qt::toQt(caption));
    const QSize hint = label->sizeHint();
    SetBounds(Left(), Top(), hint.width(), hint.height());
}

TEdit::TEdit(TWinControl* parent) : TControl(parent)
{
    core().setWidget(new EditWidget(ControlCore::parentWidget(parent),
                                    [this](QKeyEvent* event) { return qt::swallowKey(OnKeyPress, this, *event); }));
}

// The filter lambda calls OnKeyPress on this control, so the widget is deleted here while the
// control still exists.
TEdit::~TEdit() { delete core().widget.data(); }

std::string TEdit::Text() const { return qt::fromQt(static_cast<QLineEdit*>(core().widget.data())->text()); }

void TEdit::SetText(const std::string& text) { static_cast<QLineEdit*>(core().widget.data())->setText(qt::toQt(text)); }

TMemo::TMemo(TWinControl* parent) : TControl(parent)
{
    auto* memo = new QPlainTextEdit(ControlCore::parentWidget(parent));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // By default Tab moves the focus; SetWantTabs reverses this.
    memo->setTabChangesFocus(true);
    core().setWidget(memo);
}

TMemo::~TMemo() = default;

std::string TMemo::Text() const
{
    // The memo counts as unchanged when the shown text equals what SetText produced, which
    // includes edits that end with the same text.
    const QString shown = static_cast<QPlainTextEdit*>(core().widget.data())->toPlainText();
    // Line ends other than CR LF (a lone LF or CR in a value) survive a memo that nobody changed.
    if (m_hasGiven && qt::fromQt(shown) == m_givenShown)
        return m_given;
    return joinedLines(shown);
}

void TMemo::SetText(const std::string& text)
{
    QString s = qt::toQt(text);
    // CR LF becomes LF before display. Whatever toPlainText returns afterwards is what gets
    // recorded, so Text compares against Qt's form of the text rather than the input.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* memo = static_cast<QPlainTextEdit*>(core().widget.data());
    memo->setPlainText(s);
    m_given = text;
    m_givenShown = qt::fromQt(memo->toPlainText());
    m_hasGiven = true;
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const QString text = static_cast<QPlainTextEdit*>(core().widget.data())->toPlainText();
    // An empty memo gives no lines rather than one empty line, while "a\n" splits into "a" and "".
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(qt::fromQt(line));
    return lines;
}

void TMemo::AddLine(const std::string& line)
{
    // AddLine and Clear drop the given bytes, so afterwards Text always returns the joined lines.
    m_hasGiven = false;
    static_cast<QPlainTextEdit*>(core().widget.data())->appendPlainText(qt::toQt(line));
}

void TMemo::Clear()
{
    m_hasGiven = false;
    static_cast<QPlainTextEdit*>(core().widget.data())->clear();
}

// The flag is inverted: wanting tabs means Tab no longer changes the focus.
void TMemo::SetWantTabs(bool wantTabs) { static_cast<QPlainTextEdit*>(core().widget.data())->setTabChangesFocus(!wantTabs); }

TCheckBox::TCheckBox(TWinControl* parent) : TControl(parent)
{
    auto* box = new QCheckBox(ControlCore::parentWidget(parent));
    // The style's light grey for a disabled caption vanishes on a silver face; the classic dark grey stays readable.
    QPalette palette = box->palette();
    // The same mid grey is used for the disabled caption, button text and text roles.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    box->setPalette(palette);
    core().setWidget(box);
}

TCheckBox::~TCheckBox() = default;

void TCheckBox::SetCaption(const std::string& caption)
{
    m_caption = caption;
    // Doubled ampersands: captions carry no access keys.
    static_cast<QCheckBox*>(core().widget.data())->setText(qt::toQt(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(core().widget.data())->isChecked(); }

void TCheckBox::SetChecked(bool checked) { static_cast<QCheckBox*>(core().widget.data())->setChecked(checked); }

TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent)
{
    core().setWidget(new QGroupBox(ControlCore::parentWidget(parent)));
}

TGroupBox::~TGroupBox() = default;

void TGroupBox::SetCaption(const std::string& caption)
{
    m_caption = caption;
    // Ampersands are doubled here just as in the check box caption.
    static_cast<QGroupBox*>(core().widget.data())->setTitle(qt::toQt(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

} // namespace vorn
