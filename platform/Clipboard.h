// The system clipboard, plain text only.
#pragma once

#include <string>

namespace vorn {

class TClipboard {
public:
    // The clipboard's text ("" when it holds none).
    std::string AsText() const;
    // Puts text on the clipboard, replacing what it held.
    void SetAsText(const std::string& text);
};

// The clipboard object.
TClipboard* Clipboard();

} // namespace vorn
