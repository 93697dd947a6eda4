// The controller's edits from the class and entry windows: new classes, and entries made from typed values.
#include "app/Untreebuilder.h"

#include "engine/Uncpppars.h"
#include "engine/Unparser.h"
#include "engine/Unparstypes.h"
#include "engine/unRecord.h"
#include "platform/TreeView.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vorn {

namespace {

bool startsArray(const std::string& value)
{
    if (value.empty() || value.find('{') == std::string::npos)
        return false;
    unToken token;
    token.Clear();
    NextToken(value.data(), static_cast<std::int32_t>(value.size()), token);
    return !token.IsEnd() && token.Kind == tkLBrace;
}

// Where value is one string literal, or literals joined by line-break marks as a string entry shows its value: the
// literal's text without the blanks around it, else nothing.
std::optional<std::string_view> stringLiteral(const std::string& value)
{
    const auto size = static_cast<std::int32_t>(value.size());
    unToken token;
    token.Clear();
    NextToken(value.data(), size, token);
    if (token.IsEnd() || token.Kind != tkString)
        return std::nullopt;
    const std::int32_t start = token.Start;
    std::int32_t end = token.Start + token.Length;
    for (;;) {
        NextToken(value.data(), size, token);
        if (token.IsEnd())
            return std::string_view(value).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        if (token.Kind != tkNewLine)
            return std::nullopt;
        NextToken(value.data(), size, token);
        if (token.IsEnd() || token.Kind != tkString)
            return std::nullopt;
        end = token.Start + token.Length;
    }
}

} // namespace

void unTreeBuilder::addNodesAfter(unClass* cls, unRecord* after, std::int32_t sizeAdded)
{
    auto* node = static_cast<TTreeNode*>(cls->TreeNode);
    if (!node)
        return;
    ProgressTotal = sizeAdded;
    ProgressCount = 0;
    bool built = false;
    for (unRecord* added = after ? after->Prev : cls->First(); added; added = added->Prev)
        if (added->Type == rtClass) {
            AddClassNode(node, static_cast<unClass*>(added));
            built = true;
        }
    if (built)
        OnProgress(0);
}

int unTreeBuilder::AddClass(const std::string& name, const std::string& inherits, bool isVirtual)
{
    TTreeNode* selected = Tree->Selected();
    if (!selected || !selected->Data())
        return -1;
    auto* parent = static_cast<unClass*>(selected->Data());
    // The parent gets a body, and so does the new class unless it is a declaration.
    if (NestingDepth(parent) + (isVirtual ? 0 : 1) > kMaxNesting)
        return kTooDeep;
    GiveBody(parent);

    auto made = std::make_unique<unClass>(nullptr);
    made->Name = name;
    made->Inherits = inherits;
    made->IsVirtual = isVirtual;
    auto* cls = static_cast<unClass*>(parent->Append(std::move(made)));

    // One node, no progress to report.
    ProgressTotal = 0;
    const int index = addNode(selected, cls)->Index();
    UpdateView();
    return index;
}

int unTreeBuilder::AddRecord(const std::string& name, const std::string& value, unClass* cls, std::string* error)
{
    const std::int32_t before = cls->GetSize();
    const int result = InterpretValue(name, value, cls, error);
    if (cls->GetSize() != before)
        GiveBody(cls);
    TreeClick(Tree);
    UpdateView();
    return result;
}

int unTreeBuilder::ReplaceRecord(unRecord* old, const std::string& name, const std::string& value, std::string* error)
{
    // Classes go with their tree nodes, never from here.
    auto* cls = static_cast<unClass*>(old->Parent);
    if (old->Type == rtClass || !cls || cls->Type != rtClass)
        return -1;
    // A typo must not cost the value being edited.
    if (InterpretValue(name, value, cls, error) == -1)
        return -1;
    if (OnRecordGone)
        OnRecordGone(old);
    cls->RemoveChild(old);
    TreeClick(Tree);
    UpdateView();
    return 1;
}

void unTreeBuilder::RenewRecord(unRecord* old)
{
    auto* cls = static_cast<unClass*>(old->Parent);
    if (old->Type == rtClass || !cls || cls->Type != rtClass)
        return;
    cls->Append(cls->Detach(old));
    TreeClick(Tree);
    UpdateView();
}

int unTreeBuilder::InterpretValue(const std::string& name, const std::string& value, unClass* cls, std::string* error)
{
    cppParser parser;
    if (startsArray(value)) {
        unRecord* const newestBefore = cls->Head;
        const std::int32_t sizeBefore = cls->GetSize();
        const std::string text = name + "[]=" + value + ";";
        parser.ParseText(text.data(), static_cast<std::int32_t>(text.size()), cls);
        if (parser.ErrorLine != 0) {
            // Take back what the failed text added, so that it can be mended and tried again.
            while (cls->Head != newestBefore)
                cls->RemoveChild(cls->Head);
            if (error)
                *error = firstLogLine(parser.ErrorLog);
            return -1;
        }
        addNodesAfter(cls, newestBefore, cls->GetSize() - sizeBefore);
        return 1;
    }
    unRecord* made = parser.MakeSimpleRecord(value.data(), static_cast<std::int32_t>(value.size()), cls);
    made->Name = name;
    // A string entry shows its value as a literal; read back, that must give the same string, not a number.
    if (const std::optional<std::string_view> literal = stringLiteral(value))
        static_cast<unStr*>(made)->Value = UnquoteString(*literal);
    return 1;
}

} // namespace vorn
