/*
 * Keeps the nodes of a tree control and answers for them by position, by key and by their place in
 * the tree. The tree owns its nodes through nodes_, in order of adding; roots_, each node's
 * children_ and byKey_ hold plain pointers into it, so adding and removing must keep all of them
 * in step. A node points back through tree_, and a null tree_ marks one that has been taken out
 * but may still be held by a script. Changes to nodes are announced through nodeChanged, and user
 * actions enter by key.
 */
#include "platform/ui/tree_view.h"

#include <algorithm>

#include "platform/automation/convert.h"
#include "platform/ui/form.h"
#include "platform/ui/image_list.h"

namespace qm::ui {

namespace {

// An argument left out and an Empty one count alike as not given.
bool given(const Variant& v) { return !v.isMissing() && !v.isEmpty(); }

// Room for one more element, growing as push_back would, so that the insertion cannot fail.
template <class V>
void roomForOne(V& v) {
    // Capacity is taken before the tree is touched; the insertion that follows then has no
    // allocation to fail. A full vector of 4 grows to 12.
    if (v.size() == v.capacity()) v.reserve(v.size() * 2 + 4);
}

// The nodes of a tree view reached by name (Arbol.Nodes.Add ..., Arbol.Nodes(1)).
class NodesCollection : public Dispatchable<NodesCollection> {
public:
    static constexpr const wchar_t* kClassName = L"Nodes";
    static void describe(Members<NodesCollection>& m) {
        const Variant missing = Variant::missing();
        // The six missing defaults make each argument of Add optional; the tree's add chooses what
        // they stand for.
        m.method(L"Item", &NodesCollection::Item)
            .get(L"Count", &NodesCollection::Count)
            .method(L"Add", &NodesCollection::Add, {missing, missing, missing, missing, missing, missing})
            .method(L"Remove", &NodesCollection::Remove)
            .method(L"Clear", &NodesCollection::Clear);
    }
    explicit NodesCollection(const std::shared_ptr<TreeView>& tree) : tree_(tree) {}

    ObjectRef Item(const Variant& indexOrKey) const { return tree()->node(indexOrKey); }
    int32_t Count() const { return tree()->count(); }
    ObjectRef Add(const Variant& relative, const Variant& relationship, const Variant& key, const Variant& text,
                  const Variant& image, const Variant& selectedImage) {
        return tree()->add(relative, relationship, key, text, image, selectedImage);
    }
    void Remove(const Variant& indexOrKey) { tree()->remove(indexOrKey); }
    void Clear() { tree()->clear(); }

private:
    // The tree owns this collection, so the link back is weak and makes no ownership cycle. A
    // script may keep the collection longer than the tree or its form, and then gets
    // ObjectUnloaded.
    std::shared_ptr<TreeView> tree() const {
        auto t = tree_.lock();
        if (!t || !t->form()) raise(err::ObjectUnloaded);
        return t;
    }
    WeakRef<TreeView> tree_;
};

}  // namespace

// --- Nodes --------------------------------------------------------------------------------

void Node::describe(Members<Node>& m) {
    m.property(L"Key", &Node::Key, &Node::setKey)
        .property(L"Text", &Node::text, &Node::setText)
        .get(L"Index", &Node::Index)
        .property(L"Image", &Node::Image, &Node::setImage)
        .property(L"SelectedImage", &Node::SelectedImage, &Node::setSelectedImage)
        .property(L"Expanded", &Node::Expanded, &Node::setExpanded)
        .property(L"Tag", &Node::Tag, &Node::setTag)
        .get(L"Parent", &Node::Parent)
        .get(L"Children", &Node::Children)
        .get(L"Child", &Node::Child)
        .get(L"FirstSibling", &Node::FirstSibling)
        .get(L"LastSibling", &Node::LastSibling)
        .get(L"Next", &Node::Next)
        .get(L"Previous", &Node::Previous)
        .get(L"Root", &Node::Root);
}

Variant Node::Invoke(const Text& name, CallKind kind, Args& args) {
    // Stops late-bound calls on a removed node before they reach members that follow tree_. Direct
    // C++ calls do not pass here, so their caller must hold a node that is still in a tree.
    if (!tree_) raise(err::ItemDeleted);
    return classInfo()->dispatch(*this, name, kind, args);
}

void Node::setKey(const Text& v) {
    if (key_ && equalsNoCase(*key_, v)) {
        key_ = v;
    } else {
        // Checked before anything is altered, so a refused key leaves both node and map as they
        // were. A key that differs just by case takes the branch above: the map entry stays and
        // the node takes the new spelling.
        checkNewKey(v, tree_->byKey_.count(v) != 0);
        if (key_) tree_->byKey_.erase(*key_);
        key_ = v;
        tree_->byKey_[v] = this;
    }
    tree_->nodeChanged();
}

void Node::setText(const Text& v) {
    if (text_ == v) return;
    text_ = v;
    tree_->nodeChanged();
}

void Node::setImage(const Variant& v) {
    // checkedImage raises before the assignment, so a bad picture leaves the old one in place.
    image_ = tree_->checkedImage(v);
    tree_->nodeChanged();
}

void Node::setSelectedImage(const Variant& v) {
    selectedImage_ = tree_->checkedImage(v);
    tree_->nodeChanged();
}

void Node::setExpanded(bool v) {
    if (expanded_ == v) return;
    expanded_ = v;
    tree_->nodeChanged();
}

// Top-level nodes have no parent and are listed in the tree's roots_. The list contains the node
// itself, so front and back exist.
const std::vector<Node*>& Node::siblings() const { return parent_ ? parent_->children_ : tree_->roots_; }

ObjectRef Node::Parent() const { return refOf(parent_); }

ObjectRef Node::Child() const { return children_.empty() ? nullptr : refOf(children_.front()); }

ObjectRef Node::FirstSibling() const { return refOf(siblings().front()); }

ObjectRef Node::LastSibling() const { return refOf(siblings().back()); }

ObjectRef Node::Next() const {
    const auto& s = siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it + 1 < s.end() ? refOf(*(it + 1)) : nullptr;
}

ObjectRef Node::Previous() const {
    const auto& s = siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return it != s.begin() ? refOf(*(it - 1)) : nullptr;
}

ObjectRef Node::Root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return refOf(const_cast<Node*>(n));
}

// A top-level node has depth 0, its children 1.
int32_t Node::depth() const {
    int32_t d = 0;
    for (const Node* n = parent_; n; n = n->parent_) ++d;
    return d;
}

// --- The tree -----------------------------------------------------------------------------

void TreeView::describe(Members<TreeView>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    m.get(L"Nodes", &TreeView::Nodes)
        .property(L"ImageList", &TreeView::imageListRef, &TreeView::setImageListRef)
        .property(L"SelectedItem", &TreeView::SelectedItem, &TreeView::setSelectedItem);
}

TreeView::TreeView(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

TreeView::~TreeView() {
    // Scripts may hold nodes longer than the tree lives. Clearing their tree_ makes later calls
    // raise ItemDeleted instead of following a dead pointer.
    for (const auto& n : nodes_) detach(*n);
}

void TreeView::applyDesign() {
    Control::applyDesign();
    backColor_ = design_.backColor.value_or(color::Window);
    foreColor_ = design_.foreColor.value_or(color::WindowText);
    // Nodes are detached before the lists are emptied, for the sake of references held outside.
    // With imageListSet_ false again, the list named in the design counts once more.
    for (const auto& n : nodes_) detach(*n);
    nodes_.clear();
    roots_.clear();
    byKey_.clear();
    selected_.reset();
    imageList_.reset();
    imageListSet_ = false;
}

ObjectRef TreeView::Nodes() {
    // Created on first use, as shared_from_this needs the tree to be owned by a shared_ptr
    // already, which is not so in the constructor.
    if (!collection_)
        collection_ = std::make_shared<NodesCollection>(std::static_pointer_cast<TreeView>(shared_from_this()));
    return collection_;
}

ImageList* TreeView::images() const {
    if (auto bound = imageList_.lock()) return static_cast<ImageList*>(bound.get());
    // Once a list has been assigned, the design's is no longer looked up, even if the assignment
    // was null or the assigned list has since gone.
    if (imageListSet_ || design_.imageList.empty() || !form_) return nullptr;
    return dynamic_cast<ImageList*>(form_->findControl(design_.imageList));
}

ObjectRef TreeView::imageListRef() const {
    ImageList* list = images();
    return list ? list->shared_from_this() : nullptr;
}

void TreeView::setImageListRef(const std::shared_ptr<ImageList>& list) {
    imageList_ = list;
    imageListSet_ = true;
    changed(L"ImageList");
}

ObjectRef TreeView::SelectedItem() const {
    auto n = selected_.lock();
    // A removed node that a script still holds can be locked, so tree_ is compared too; remove
    // relies on this and does not reset selected_.
    return n && n->tree_ == this ? n : nullptr;
}

void TreeView::setSelectedItem(const std::shared_ptr<Node>& node) {
    // Refuses a node of another tree and also a removed one, whose tree_ is null. A null node
    // clears the selection.
    if (node && node->tree_ != this) raise(err::InvalidCall);
    selected_ = node;
    changed(L"SelectedItem");
}

Variant TreeView::checkedImage(const Variant& v) const {
    // Nothing given and the number 0 both mean no picture, and need no image list.
    if (!given(v) || (v.isNumericKind() && CLng(v) == 0)) return Variant();
    ImageList* list = images();
    if (!list) raise(err::ImageListNotBound);
    list->item(v);  // 35600 / 35601 when the list has no such picture
    return v.isText() ? v : Variant(CLng(v));
}

std::shared_ptr<Node> TreeView::add(const Variant& relative, const Variant& relationship, const Variant& key,
                                    const Variant& text, const Variant& image, const Variant& selectedImage) {
    Node* rel = given(relative) ? node(relative).get() : nullptr;
    // Without a relationship the node goes right after its relative, or at the end when there is
    // no relative.
    int16_t how = given(relationship) ? CInt(relationship) : rel ? tvw::Next : tvw::Last;
    if (how < tvw::First || how > tvw::Child) raise(err::InvalidCall);
    std::optional<Text> k;
    if (given(key)) {
        k = CStr(key);
        checkNewKey(*k, byKey_.count(*k) != 0);
    }
    Text t = given(text) ? CStr(text) : Text();
    Variant picture = checkedImage(image), selectedPicture = checkedImage(selectedImage);

    auto n = std::make_shared<Node>();
    n->tree_ = this;
    n->key_ = std::move(k);
    n->text_ = std::move(t);
    n->image_ = std::move(picture);
    n->selectedImage_ = std::move(selectedPicture);
    // With no relative the node is top-level whatever the relationship; Child hangs it under the
    // relative, and the others put it among the relative's siblings.
    Node* parent = !rel ? nullptr : how == tvw::Child ? rel : rel->parent_;
    std::vector<Node*>& siblings = siblingsOf(parent);
    // Everything that can fail comes first, so a failed add leaves the tree as it was.
    if (n->key_) byKey_[*n->key_] = n.get();
    // If memory runs out here, the map entry is taken back, as it would point to a node that ends
    // with this call.
    try {
        roomForOne(nodes_);
        roomForOne(siblings);
    } catch (...) {
        if (n->key_) byKey_.erase(*n->key_);
        throw;
    }
    n->parent_ = parent;
    // Taken after the room is reserved, as reserving can move the elements. Last and Child keep
    // the end. Among A, B, C with relative B, First inserts at 0, Previous at 1, Next at 2 and
    // Last at 3.
    auto at = siblings.end();
    if (how == tvw::First)
        at = siblings.begin();
    else if (rel && (how == tvw::Next || how == tvw::Previous))
        at = std::find(siblings.begin(), siblings.end(), rel) + (how == tvw::Next ? 1 : 0);
    siblings.insert(at, n.get());
    // Read before the push, so it is the zero-based slot in nodes_; node() takes the same place
    // counted from 1.
    n->position_ = count();
    nodes_.push_back(n);
    nodeChanged();
    return n;
}

std::shared_ptr<Node> TreeView::node(const Variant& indexOrKey) const {
    // A position runs from 1 to count(); anything else is looked up as a key. The two fail with
    // different errors.
    if (isPosition(indexOrKey)) {
        int32_t i = CLng(indexOrKey);
        if (i < 1 || i > count()) raise(err::IndexOutOfBounds);
        return nodes_[static_cast<std::size_t>(i - 1)];
    }
    auto it = byKey_.find(indexOrKey.text());
    if (it == byKey_.end()) raise(err::ElementNotFound);
    return std::static_pointer_cast<Node>(it->second->shared_from_this());
}

// Cuts only the node's own links. The caller must also take it out of nodes_, byKey_ and the list
// of siblings.
void TreeView::detach(Node& n) {
    n.tree_ = nullptr;
    n.parent_ = nullptr;
    n.children_.clear();
}

void TreeView::remove(const Variant& indexOrKey) {
    std::shared_ptr<Node> gone = node(indexOrKey);
    std::vector<Node*>& s = siblingsOf(gone->parent_);
    s.erase(std::find(s.begin(), s.end(), gone.get()));
    // Gathers the node and all its descendants level by level, by index because the vector grows
    // during the loop. This comes before any detach, which empties children_.
    std::vector<Node*> subtree{gone.get()};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        subtree.insert(subtree.end(), subtree[i]->children_.begin(), subtree[i]->children_.end());
    for (Node* n : subtree) {
        if (n->key_) byKey_.erase(*n->key_);
        detach(*n);
    }
    // The nodes held only here end with the erase: nothing of theirs is read after it.
    std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->tree_; });
    // Closes the gaps: if node 2 goes together with its child 3, the former node 4 becomes node 2.
    renumber();
    nodeChanged();
}

void TreeView::clear() {
    for (const auto& n : nodes_) detach(*n);
    nodes_.clear();
    roots_.clear();
    byKey_.clear();
    selected_.reset();
    nodeChanged();
}

void TreeView::renumber() {
    for (std::size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->position_ = static_cast<int32_t>(i);
}

// Each node before its children, collapsed branches included. The stack is filled in reverse so
// the first sibling comes off first: roots A and B, with a1 and a2 under A, give A, a1, a2, B.
std::vector<Node*> TreeView::displayOrder() const {
    std::vector<Node*> out;
    out.reserve(nodes_.size());
    std::vector<Node*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
    }
    return out;
}

// --- The user -----------------------------------------------------------------------------

namespace {
// A node the user sees: every node above it is expanded.
bool shown(const Node& n) {
    for (const Node* p = n.parent(); p; p = p->parent())
        if (!p->Expanded()) return false;
    return true;
}
}  // namespace

// Returns false and changes nothing for an unknown key or a node under a collapsed parent. The
// selection is set before Click fires, so the handler already reads the new SelectedItem.
bool TreeView::userClickNode(const Text& key) {
    auto it = byKey_.find(key);
    if (it == byKey_.end() || !shown(*it->second)) return false;
    selected_ = std::static_pointer_cast<Node>(it->second->shared_from_this());
    changed(L"SelectedItem");
    fire(Event::Click);
    return true;
}

bool TreeView::userToggleNode(const Text& key) {
    auto it = byKey_.find(key);
    // A node without children has nothing to open, so toggling it is refused as well.
    if (it == byKey_.end() || !shown(*it->second) || it->second->children_.empty()) return false;
    it->second->setExpanded(!it->second->Expanded());
    return true;
}

}  // namespace qm::ui
