// The controller's edits from the class and entry windows: new classes, and entries made from typed values.
#include "app/Untreebuilder.h"

#include "engine/Uncpppars.h"
#include "engine/Unparser.h"
#include "engine/unRecord.h"
#include "platform/TreeView.h"

#include <memory>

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

} // namespace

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

int unTreeBuilder::AddRecord(const std::string& name, const std::string& value, unClass* cls)
{
    const std::int32_t before = cls->GetSize();
    const int result = InterpretValue(name, value, cls);
    if (cls->GetSize() != before)
        GiveBody(cls);
    TreeClick(Tree);
    UpdateView();
    return result;
}

int unTreeBuilder::ReplaceRecord(unRecord* old, const std::string& name, const std::string& value)
{
    // Classes go with their tree nodes, never from here.
    auto* cls = static_cast<unClass*>(old->Parent);
    if (old->Type == rtClass || !cls || cls->Type != rtClass)
        return -1;
    unRecord* newestBefore = cls->Head;
    if (InterpretValue(name, value, cls) == -1) {
        // A typo must not cost the value being edited: take back what the failed text added.
        while (cls->Head != newestBefore)
            cls->RemoveChild(cls->Head);
        return -1;
    }
    if (OnRecordGone)
        OnRecordGone(old);
    cls->RemoveChild(old);
    TreeClick(Tree);
    UpdateView();
    return 1;
}

int unTreeBuilder::InterpretValue(const std::string& name, const std::string& value, unClass* cls)
{
    cppParser parser;
    if (startsArray(value)) {
        const std::string text = name + "[]=" + value + ";";
        parser.ParseText(text.data(), static_cast<std::int32_t>(text.size()), cls);
        return parser.ErrorLine != 0 ? -1 : 1;
    }
    parser.MakeSimpleRecord(value.data(), static_cast<std::int32_t>(value.size()), cls)->Name = name;
    return 1;
}

} // namespace vorn
