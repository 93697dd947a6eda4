#include "engine/TextReadback.h"

#include "engine/Unparser.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <cmath>

namespace vorn {

namespace {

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
            const std::string path = RecordPath(cls, child->Name);
            if (!IsIdentifierName(child->Name) || LowerName(child->Name) == "class")
                count(path);
            if (child->Type == rtArray)
                Elements(static_cast<const unArray*>(child), path);
            else
                Value(child, path);
        }
    }

private:
    void Elements(const unArray* arr, const std::string& path)
    {
        for (const unItem item : arr->Items()) {
            if (item.Type() == rtArray)
                Elements(item.Array(), path);
            else if (item.Type() == rtFloat && !std::isfinite(item.Float()))
                count(path);
        }
    }

    void Value(const unRecord* rec, const std::string& path)
    {
        if (rec->Type == rtFloat && !std::isfinite(static_cast<const unFloat*>(rec)->Value))
            count(path);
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
