// The document controller: owns the open configuration document and keeps the class tree, the entry grid
// and the enum page in step with it.
#pragma once

#include "app/HeldClass.h"
#include "engine/unkParser.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class TObject;
class TStringGrid;
class TTreeNode;
class TTreeView;
class TValueListEditor;
class unArray;
class unClass;
class unEnums;
class unRecord;
enum class FileForm : std::uint8_t;

using TextFn = void (*)(std::string text);
using ClassChangedFn = void (*)(unClass* cls);
// Told of a record that is about to go or has gone; only its address may be compared, never read.
using RecordGoneFn = void (*)(const unRecord* gone);

class unTreeBuilder {
public:
    HeldClass ClassClipboard;            // the class clipboard: a class of the document, a detached copy, or none
    std::unique_ptr<unClass> Root;       // the open document; none without one
    unClass* CurrentClass = nullptr;     // class the grid shows; not owned
    std::unique_ptr<unEnums> Enums;      // only while a list passes between a reader or writer and the enum page
    TValueListEditor* EnumEditor;
    TTreeView* Tree;
    TStringGrid* Grid;
    std::int32_t ProgressCount = 0;      // nodes done in the running tree build or deletion
    std::int32_t ProgressTotal = 0;
    ClassChangedFn OnClassChanged = nullptr;
    // Every class whose tree node is deleted and every entry deleted on its own, so windows can drop them.
    RecordGoneFn OnRecordGone = nullptr;
    std::string FileName;
    // These three must be set before any operation but construction runs.
    ProgressFn OnProgress = nullptr;
    TextFn OnPhase = nullptr;
    TextFn OnMessage = nullptr;

    // Binds the tree's click and deletion events and the enum editor's key filter; the controls are not owned.
    unTreeBuilder(TTreeView* tree, TStringGrid* grid, TValueListEditor* enumEditor);
    // Frees the document through FreeTree, so the callbacks must still work.
    ~unTreeBuilder();
    unTreeBuilder(const unTreeBuilder&) = delete;
    unTreeBuilder& operator=(const unTreeBuilder&) = delete;

    // Replaces the document by the file, read in the form its first 12 bytes give; failures are reported to the
    // user and leave no document.
    void Open(const std::string& file);
    // Write the document in the text or the binary form; nothing without a document. A failed write is reported
    // and keeps FileName. True when the file was written.
    bool SaveCpp(const std::string& file);
    bool SaveBin(const std::string& file);
    // Starts a document holding only a root named after the file; the file is not touched.
    void NewFile(const std::string& file);
    // No document, or the root alone.
    bool IsEmpty() const;
    // Frees the document and empties the views and the enum page.
    void FreeTree();
    // Deletes an owned clipboard copy; the clipboard then holds nothing.
    void ClearClipboard();
    bool IsClipboardEmpty() const { return ClassClipboard.Empty(); }
    // Holds the selected class by reference; a later Paste copies it as it is then.
    void Copy();
    // Holds a detached copy of the selected class, then deletes the class.
    void Cut();
    // A copy of the held class becomes the newest subclass of the selected class, with its tree nodes; nothing is
    // changed when PasteFits says no.
    void Paste();
    // Whether that copy would nest no deeper than the readers accept.
    bool PasteFits() const;
    // Deletes the selected class with its tree node; for the root, the whole document.
    void DeleteSelected();
    // Deletes one entry; classes and parentless records are refused.
    void DeleteRecord(unRecord* record);
    // Name, parent-class name and declaration flag; children, node and parent are left alone.
    static void CopyClassHeader(const unClass* source, unClass* target);
    static void CopyName(const unRecord* source, unRecord* target);
    // Deep copies of the source's children (elements) in file order, each the target's newest; no tree nodes.
    // Classes inside arrays are skipped. The target must not lie inside the source.
    static void CloneChildren(const unClass* source, unClass* target);
    static void CloneArray(const unArray* source, unArray* target);
    // Replaces the entries of cls by the items of text (class-body syntax), added after its subclasses; classes in
    // the text become new subclasses with tree nodes. A text the reader stops on changes nothing: the result is
    // then the reader's first error line, else empty. The clipboard is left as it was.
    std::string ApplyText(const std::string& text, unClass* cls);
    // Overwrites the header of target with source's and adds copies of source's children; no tree nodes.
    void PasteInto(const unClass* source, unClass* target);

    // Adds the node of cls and, below it, those of its subclasses; one progress step per node.
    TTreeNode* AddClassNode(TTreeNode* parent, unClass* cls);
    // Fills the grid with the entries of the selected class.
    void TreeClick(TObject* Sender);
    // One progress step per deleted node; the clipboard forgets a class whose node goes.
    void TreeDeletion(TObject* Sender, TTreeNode* node);
    void ClearGrid();
    // The class of the tree's selected node, or none.
    unClass* SelectedClass() const;
    // Shows the root's new size and refills the grid after an edit.
    void UpdateView();
    // Writes the tree's node texts, one TAB per level; false for an empty document.
    bool ExportTree(const std::string& path);

    // A class under the selected tree node's class, with its own node (not selected); the node's index among its
    // siblings, -1 when no class is selected, kTooDeep (nothing made) past the readers' nesting limit.
    static constexpr int kTooDeep = -2;
    int AddClass(const std::string& name, const std::string& inherits, bool isVirtual);
    // Shows a class's name, parent-class name and declaration flag on its tree node, when it has one.
    void ShowClassNode(unClass* cls);
    // A declaration-only class that receives a child is given a body, since the writers drop a declaration's
    // children; its node then shows the class icon.
    void GiveBody(unClass* cls);
    // Adds the entries that value gives to cls and refreshes the views; the result of InterpretValue.
    int AddRecord(const std::string& name, const std::string& value, unClass* cls, std::string* error = nullptr);
    // Puts the entries that value gives in place of old, at the end of old's class: 1. When value holds an error,
    // -1 and nothing changes.
    int ReplaceRecord(unRecord* old, const std::string& name, const std::string& value, std::string* error = nullptr);
    // OK on an entry whose name and value text were left as shown: it moves to the end of its class, as its
    // replacement would, with its value untouched (a text may not read back to it, a lone line break say).
    void RenewRecord(unRecord* old);
    // Reads value as the entry name of cls: an array and the items after it (classes among them get tree nodes
    // when cls has one), a string literal as the string it holds, or one simple entry. 1, or -1 when the array
    // text held an error: then nothing is added and error, when given, gets the first line of the reader's log.
    int InterpretValue(const std::string& name, const std::string& value, unClass* cls, std::string* error = nullptr);

    // Moves Enums into the enum editor's rows.
    void ShowEnums();
    // A new list from the enum editor's rows, kept in Enums.
    unEnums* CollectEnums();
    // Keeps typed enum names to identifiers and values to integers.
    void EnumKeyPress(TObject* Sender, char& Key);

private:
    TTreeNode* addRootNode();
    // The node of one class, without its subclasses; one progress step.
    TTreeNode* addNode(TTreeNode* parent, unClass* cls);
    // Writes the document; a text-form save also warns of what the text form cannot hold.
    bool save(const std::string& file, FileForm form, const char* phase);
    void step();
    // Nodes for the classes added to cls after `after` (from its oldest child when none), when cls has a node.
    void addNodesAfter(unClass* cls, unRecord* after, std::int32_t sizeAdded);
    // The first line of a reader's log, without its line end.
    static std::string firstLogLine(const std::string& log);
};

} // namespace vorn
