// Texts that nest classes as deep as asked, for the tests of the nesting limit.
#pragma once

#include <string>

namespace vorn::test {

// Classes C1 to C<levels>, each inside the one before.
inline std::string nestedClasses(int levels)
{
    std::string text;
    for (int i = 1; i <= levels; ++i)
        text += "class C" + std::to_string(i) + " {\r\n";
    for (int i = 1; i <= levels; ++i)
        text += "};\r\n";
    return text;
}

} // namespace vorn::test
