// Which parts of a document the text reader would not take back as the text writer writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

class unClass;
class unEnums;

struct TextLoss {
    std::string FirstPath;    // the first node or enum pair that counts, in the order the writer writes
    std::uint32_t Count = 0;  // nodes and enum pairs that count, each once

    // "Not readable as text: " + the first path, then " and N more" for the others; empty when none counts.
    std::string Message() const;
};

// Names the reader takes otherwise or not at all, floats the text form cannot spell (NaN, infinite), and
// strings whose line breaks it gives back otherwise (a CR or an LF alone).
TextLoss FindTextLoss(const unClass* root, const unEnums* enums);

} // namespace vorn
