#include "engine/TextReadback.h"

#include "engine/Unparser.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

// "class" in any case, without making a lower-cased copy of every name.
bool isClassWord(std::string_view name)
{
    constexpr std::string_view word = "class";
    if (name.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((name[i] | 0x20) != word[i])
            return false;
    return true;
}

// Whether any of the 8 bytes is a CR or an LF.
bool hasLineBreakByte(std::uint64_t bytes)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const std::uint64_t lf = bytes ^ (ones * '\n'), cr = bytes ^ (ones * '\r');
    return (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
}

// A CR without its LF or an LF without its CR: the text form gives both back as CR LF.
bool hasLoneLineBreak(std::string_view text)
{
    // Every string of a document passes here on a text save, and hardly any holds a break.
    std::size_t start = 0;
    for (; start + 8 <= text.size(); start += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + start, 8);
        if (hasLineBreakByte(bytes))
            break;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n')
                return true;
            ++i;
        }
    }
    return false;
}

bool valueLost(const unRecord* node)
{
    if (node->Type == rtFloat)
        return !std::isfinite(static_cast<const unFloat*>(node)->Value);
    if (node->Type == rtString)
        return hasLoneLineBreak(static_cast<const unStr*>(node)->Value);
    return false;
}

class Walk {
public:
    TextLoss Loss;

    void Enums(const unEnums* enums)
    {
        for (const unEnum* e = enums ? enums->First() : nullptr; e; e = e->Prev) {
            // The writer leaves these out, as the enum page's empty row.
            if (e->Name.empty() || e->Name == " ")
                continue;
            if (!IsIdentifierName(e->Name))
                count("enum " + e->Name);
        }
    }

    void Children(const unClass* cls)
    {
        for (const unRecord* child = cls->First(); child; child = child->Prev) {
            if (child->Type == rtClass) {
                const auto* sub = static_cast<const unClass*>(child);
                if (!IsIdentifierName(sub->Name) || (!sub->Inherits.empty() && !IsIdentifierName(sub->Inherits)))
                    count(RecordPath(sub, {}));
                // A declaration is written without its body.
                if (!sub->IsVirtual)
                    Children(sub);
                continue;
            }
            // Each node counts once, whatever it would lose.
            if (!IsIdentifierName(child->Name) || isClassWord(child->Name) || valueLost(child))
                count(cls, child);
            if (child->Type == rtArray)
                Elements(static_cast<const unArray*>(child), cls, child);
        }
    }

private:
    // An element reports the path of its top-level array entry.
    void Elements(const unArray* arr, const unClass* cls, const unRecord* entry)
    {
        for (const unItem item : arr->Items()) {
            const RecordType type = item.Type();
            if (type == rtArray)
                Elements(item.Array(), cls, entry);
            else if ((type == rtFloat && !std::isfinite(item.Float())) ||
                     (type == rtString && hasLoneLineBreak(item.Text())))
                count(cls, entry);
        }
    }

    // The path is made only for the first loss: most saves have none, and a path per entry costs the save.
    void count(const unClass* cls, const unRecord* entry)
    {
        if (Loss.Count == 0)
            Loss.FirstPath = RecordPath(cls, entry->Name);
        ++Loss.Count;
    }

    void count(std::string path)
    {
        if (Loss.Count++ == 0)
            Loss.FirstPath = std::move(path);
    }
};

} // namespace

std::string TextLoss::Message() const
{
    if (Count == 0)
        return {};
    std::string line = "Not readable as text: " + FirstPath;
    if (Count > 1)
        line += " and " + std::to_string(Count - 1) + " more";
    return line;
}

TextLoss FindTextLoss(const unClass* root, const unEnums* enums)
{
    Walk walk;
    walk.Enums(enums);
    if (root)
        walk.Children(root);
    return std::move(walk.Loss);
}

} // namespace vorn
