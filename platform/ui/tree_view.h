#pragma once
// The tree view: nodes with a key (or none), a text and a picture of its image list, each at the
// top or below a parent. Its Nodes collection keeps them in the order they were added (Index from
// 1); the tree shows them each followed by its children, so the two orders differ once a node is
// added below an earlier one. Expanded is the node's own flag, kept also while it has no
// children yet.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/control.h"

namespace qm::ui {

class ImageList;
class TreeView;

// Where a node goes relative to the node named (Nodes.Add's relationship).
namespace tvw {
inline constexpr int16_t First = 0, Last = 1, Next = 2, Previous = 3, Child = 4;
}

class Node : public Dispatchable<Node> {
public:
    static constexpr const wchar_t* kClassName = L"Node";
    static void describe(Members<Node>& m);

    // By name every member raises 35605 once the node has left its tree.
    Variant Invoke(const Text& name, CallKind kind, Args& args) override;

    Text Key() const { return key_.value_or(Text()); }
    void setKey(const Text& v);  // the rules of a new key
    const Text& text() const { return text_; }
    void setText(const Text& v);
    int32_t Index() const { return position_ + 1; }
    // Its picture: Empty for none, else the number or key of a picture of the tree's image list.
    const Variant& Image() const { return image_; }
    void setImage(const Variant& v);
    const Variant& SelectedImage() const { return selectedImage_; }
    void setSelectedImage(const Variant& v);
    bool Expanded() const { return expanded_; }
    void setExpanded(bool v);
    const Variant& Tag() const { return tag_; }
    void setTag(const Variant& v) { tag_ = v; }
    // Relatives (Nothing when there is none).
    ObjectRef Parent() const;
    int32_t Children() const { return static_cast<int32_t>(children_.size()); }
    ObjectRef Child() const;  // the first child
    ObjectRef FirstSibling() const;
    ObjectRef LastSibling() const;
    ObjectRef Next() const;
    ObjectRef Previous() const;
    ObjectRef Root() const;

    const std::optional<Text>& key() const { return key_; }
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    int32_t depth() const;
    bool inTree() const { return tree_ != nullptr; }

private:
    friend class TreeView;
    const std::vector<Node*>& siblings() const;
    ObjectRef refOf(Node* n) const { return n ? n->shared_from_this() : nullptr; }

    TreeView* tree_ = nullptr;
    int32_t position_ = 0;  // in the order of adding, from 0
    std::optional<Text> key_;
    Text text_;
    Variant image_, selectedImage_, tag_;
    bool expanded_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // in the order shown
};

class TreeView : public Dispatchable<TreeView, Control> {
public:
    static constexpr const wchar_t* kClassName = L"TreeView";
    static void describe(Members<TreeView>& m);
    TreeView(Form& form, const ControlDecl& decl);
    ~TreeView() override;

    // By name: the collection of its nodes (Add, Item, Count, Remove, Clear).
    ObjectRef Nodes();
    // The image list its pictures come from: the one its design names, or one set by name.
    ObjectRef imageListRef() const;
    void setImageListRef(const std::shared_ptr<ImageList>& list);
    ObjectRef SelectedItem() const;
    void setSelectedItem(const std::shared_ptr<Node>& node);  // 5 for a node of another tree

    // Adds a node (Nodes.Add): at the top (no relative), or as the relationship says next to the
    // node whose number or key `relative` gives (35600 / 35601 when there is none). A refused key
    // (checkNewKey) or picture fails the add and leaves the tree as it was.
    std::shared_ptr<Node> add(const Variant& relative, const Variant& relationship, const Variant& key,
                              const Variant& text, const Variant& image, const Variant& selectedImage);
    std::shared_ptr<Node> node(const Variant& indexOrKey) const;  // 35600 / 35601
    void remove(const Variant& indexOrKey);                       // with every node below it
    void clear();
    int32_t count() const { return static_cast<int32_t>(nodes_.size()); }
    const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_; }  // as added
    std::vector<Node*> displayOrder() const;  // as shown: each node followed by its children
    ImageList* images() const;

    bool takesFocus() const override { return true; }

    // The user (the form checks the tree is available first). Clicking a node selects it and
    // raises Click; the box beside a node with children expands or collapses it.
    bool userClickNode(const Text& key);
    bool userToggleNode(const Text& key);

protected:
    void applyDesign() override;

private:
    friend class Node;
    // Empty for no picture; otherwise the picture as given, checked against the image list.
    Variant checkedImage(const Variant& v) const;
    void nodeChanged() { changed(L"Nodes"); }
    std::vector<Node*>& siblingsOf(Node* parent) { return parent ? parent->children_ : roots_; }
    void detach(Node& n);
    void renumber();

    std::vector<std::shared_ptr<Node>> nodes_;
    std::vector<Node*> roots_;
    std::unordered_map<Text, Node*, NoCaseHash, NoCaseEqual> byKey_;
    std::weak_ptr<Control> imageList_;
    bool imageListSet_ = false;  // set by name: the design's name no longer counts
    std::weak_ptr<Node> selected_;
    ObjectRef collection_;
};

}  // namespace qm::ui
