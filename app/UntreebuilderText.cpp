// The text window's apply: a class's entries replaced by the items read from an edited text.
#include "app/Untreebuilder.h"

#include "engine/Uncpppars.h"
#include "engine/unRecord.h"
#include "platform/TreeView.h"

#include <memory>

namespace vorn {

std::string unTreeBuilder::firstLogLine(const std::string& log)
{
    const std::size_t end = log.find("\r\n");
    return log.substr(0, end);
}

void unTreeBuilder::PasteInto(const unClass* source, unClass* target)
{
    if (!source || !target)
        return;
    CopyClassHeader(source, target);
    CloneChildren(source, target);
    ProgressTotal = target->GetSize();
    ProgressCount = 0;
    OnProgress(0);
}

std::string unTreeBuilder::ApplyText(const std::string& text, unClass* cls)
{
    if (!cls)
        return {};
    // Read first: a text with an error must leave the class as it was.
    const std::string source = text + "\r\n";
    auto parser = std::make_unique<cppParser>();
    auto parsed = std::make_unique<unClass>(nullptr);
    // The items will stand in cls, so they nest from there.
    parser->ParseText(source.data(), static_cast<std::int32_t>(source.size()), parsed.get(), NestingDepth(cls));
    if (parser->ErrorLine != 0)
        return firstLogLine(parser->ErrorLog);

    const std::string name = cls->Name;
    const std::string inherits = cls->Inherits;
    const bool wasDeclaration = cls->IsVirtual;
    for (unRecord* child = cls->First(); child;) {
        unRecord* newer = child->Prev;
        if (child->Type != rtClass) {
            if (OnRecordGone)
                OnRecordGone(child);
            cls->RemoveChild(child);
        }
        child = newer;
    }

    unRecord* const lastKept = cls->Head;
    PasteInto(parsed.get(), cls);

    auto* node = static_cast<TTreeNode*>(cls->TreeNode);
    if (node)
        for (unRecord* added = lastKept ? lastKept->Prev : cls->First(); added; added = added->Prev)
            if (added->Type == rtClass)
                AddClassNode(node, static_cast<unClass*>(added));

    cls->Name = name;
    cls->Inherits = inherits;
    // The header copy cleared the flag; only a declaration left without children stays one.
    cls->IsVirtual = wasDeclaration;
    if (cls->GetCount() != 0)
        GiveBody(cls);
    parsed.reset();
    parser.reset();
    OnProgress(0);
    TreeClick(Tree);
    UpdateView();
    return {};
}

} // namespace vorn
