// Standard controls: label, edit, memo, check box and group box.
#pragma once

#include "platform/Controls.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

// A caption that sizes itself to its text, its top-left corner staying put.
class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    ~TLabel() override;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

private:
    std::string m_caption;
};

// A one-line text field; OnKeyPress sees every typed character first and can swallow it.
class TEdit : public TControl {
public:
    explicit TEdit(TWinControl* parent);
    ~TEdit() override;
    std::string Text() const;
    void SetText(const std::string& text);

    TKeyPressEvent OnKeyPress;
};

// A multi-line text field with both scroll bars and no word wrap.
class TMemo : public TControl {
public:
    explicit TMemo(TWinControl* parent);
    ~TMemo() override;
    // The bytes last given to SetText while the shown text is unchanged since; else all lines joined by CR LF.
    std::string Text() const;
    // Lines split at CR LF or LF.
    void SetText(const std::string& text);
    std::vector<std::string> Lines() const;
    // Appends one line.
    void AddLine(const std::string& line);
    void Clear();
    // Tab types a TAB character instead of moving the focus.
    void SetWantTabs(bool wantTabs);

private:
    // The bytes given to SetText and the text they showed as, so an untouched memo gives its bytes back.
    std::string m_given;
    std::string m_givenShown;
    bool m_hasGiven = false;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(TWinControl* parent);
    ~TCheckBox() override;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    bool Checked() const;
    void SetChecked(bool checked);

private:
    std::string m_caption;
};

// A framed box with a caption that holds other controls (positions relative to the box's top-left corner).
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);
    ~TGroupBox() override;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

private:
    std::string m_caption;
};

} // namespace vorn
