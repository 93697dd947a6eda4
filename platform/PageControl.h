// A page control: tabs along the top, one page (tab sheet) shown at a time.
#pragma once

#include "platform/Controls.h"

#include <memory>
#include <string>

namespace vorn {

class TTabSheet;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TWinControl* parent);
    ~TPageControl() override;
    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);

    struct Impl;

private:
    friend class TTabSheet;
    std::unique_ptr<Impl> m_impl;
};

// One page of a page control; its tab shows the caption. Pages follow in the order they are made.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TPageControl* pageControl);
    ~TTabSheet() override;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    int PageIndex() const;

private:
    TPageControl* m_pageControl;
    std::string m_caption;
};

} // namespace vorn
