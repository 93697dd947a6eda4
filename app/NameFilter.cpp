#include "app/NameFilter.h"

#include "engine/Unparser.h"

#include <cstdint>

namespace vorn {

bool IsIdentifierText(std::string_view text)
{
    const auto size = static_cast<std::int32_t>(text.size());
    unToken token;
    token.Clear();
    NextToken(text.data(), size, token);
    if (token.IsEnd() || token.Kind != tkIdent || token.Start != 0 || token.Length != size)
        return false;
    NextToken(text.data(), size, token);
    return token.IsEnd();
}

void FilterNameKey(const std::string& text, char& Key)
{
    if (Key == 8)
        return;
    // Tested as if appended, wherever the caret stands.
    if (!IsIdentifierText(text + Key))
        Key = 0;
}

} // namespace vorn
