#include "app/NameFilter.h"

#include "engine/Unparser.h"

#include <cstdint>

namespace vorn {

void FilterNameKey(const std::string& text, char& Key)
{
    if (Key == 8)
        return;
    // Tested as if appended, wherever the caret stands.
    if (!IsIdentifierName(text + Key))
        Key = 0;
}

} // namespace vorn
