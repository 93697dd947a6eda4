// A tree view of nodes with text, image and a data pointer. Deleting a subtree detaches it from the view first, then
// fires OnDeletion once for every node of it (children before their parent) and frees the nodes, so that large trees
// go away in linear time.
#pragma once

#include "platform/Controls.h"

#include <memory>
#include <string>

namespace vorn {

class TImageList;
class TTreeView;
struct TreeNodeItem;

// One node of a tree view; it lives as long as it is in the view.
class TTreeNode {
public:
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index);
    void* Data() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    // None for a top-level node.
    TTreeNode* Parent() const;
    // Number of direct children.
    int Count() const;
    // Child index, in the order they were added; none out of range.
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstChild() const;
    TTreeNode* GetNextSibling() const;
    // Position among the parent's children (or among the top-level nodes).
    int Index() const;
    // 0 for a top-level node.
    int Level() const;
    void Expand(bool recurse);
    bool Expanded() const;
    // Deletes the node with its subtree (OnDeletion for each node).
    void Delete();
    TTreeView* TreeView() const { return m_view; }

private:
    friend struct TreeNodeItem;
    friend class TTreeNodes;
    friend class TTreeView;
    explicit TTreeNode(TTreeView* view) : m_view(view) {}
    TTreeView* m_view;
    TreeNodeItem* m_item = nullptr;
    std::string m_text;
    int m_imageIndex = -1;
    int m_selectedIndex = -1;
    void* m_data = nullptr;
};

// The nodes of a tree view.
class TTreeNodes {
public:
    // Appends a node as the last child of parent (a top-level node when parent is none).
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    // The same with the image and the selected image, set before the node enters the view: a change to a shown node
    // costs the view a search of its rows.
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data, int imageIndex, int selectedIndex);
    // Until the matching EndUpdate the view does not paint, and it places the rows added meanwhile in one pass instead
    // of one by one; holds nest.
    void BeginUpdate();
    void EndUpdate();
    // Deletes a node and its subtree.
    void Delete(TTreeNode* node);
    // Deletes every node.
    void Clear();
    // Number of nodes at all levels.
    int Count() const { return m_count; }
    // The first top-level node, or none.
    TTreeNode* GetFirstNode() const;

private:
    friend class TTreeView;
    explicit TTreeNodes(TTreeView& view) : m_view(view) {}
    TTreeNode* attach(TTreeNode* parent, std::unique_ptr<TreeNodeItem> item);
    void fireAndFree(TreeNodeItem* detached);
    TTreeView& m_view;
    int m_count = 0;
};

// Holds a tree view's updates for its lifetime (BeginUpdate, EndUpdate), so that every path out releases them.
class TreeUpdateHold {
public:
    explicit TreeUpdateHold(TTreeNodes& nodes) : m_nodes(nodes) { m_nodes.BeginUpdate(); }
    ~TreeUpdateHold() { m_nodes.EndUpdate(); }
    TreeUpdateHold(const TreeUpdateHold&) = delete;
    TreeUpdateHold& operator=(const TreeUpdateHold&) = delete;

private:
    TTreeNodes& m_nodes;
};

class TTreeView : public TControl {
public:
    explicit TTreeView(TWinControl* parent);
    ~TTreeView() override;

    TTreeNodes* Items() { return &m_items; }
    // The selected node, or none.
    TTreeNode* Selected() const;
    void SetSelected(TTreeNode* node);
    // The node whose row holds the point (client coordinates), or none.
    TTreeNode* GetNodeAt(int x, int y) const;
    // The images of the nodes' ImageIndex and SelectedIndex.
    void SetImages(TImageList* images);
    // Pixels of indentation per level.
    void SetIndent(int indent);
    // Writes every node, depth first: one TAB per level, the text as stored, CR LF; throws Exception
    // "Cannot create file <path>" when the file cannot be created.
    void SaveToFile(const std::string& fileName) const;

    // A left click anywhere in the tree (the click selects the node under it first).
    TNotifyEvent OnClick;
    // A node is being deleted; it is already out of the view and still readable.
    std::function<void(TObject* Sender, TTreeNode* Node)> OnDeletion;

    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    std::unique_ptr<Impl> m_impl;
    TTreeNodes m_items{*this};
};

} // namespace vorn
