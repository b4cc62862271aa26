/*
 * Keeps an image list's pictures in order and hands them out by number or by key, to C++ callers
 * directly and, through ListImagesCollection, to callers that reach members by name. The
 * collection holds no pictures: its calls go to the ImageList, which edits images_. Adding or
 * removing a picture ends with renumber, which brings position_ back in step with the vector,
 * because Index and remove rely on it. Pictures are shared and may outlive their place in the
 * list, so taking one out also clears its list_.
 */
#include "platform/ui/image_list.h"

#include <algorithm>

#include "platform/automation/convert.h"

namespace qm::ui {

void checkNewKey(const Text& key, bool taken) {
    bool digits = !key.empty() && std::all_of(key.begin(), key.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    if (key.empty() || digits) raise(err::InvalidKey);
    if (taken) raise(err::KeyNotUnique);
}

// Goes by the variant's kind, not its content: the number 2 is a position, the text "2" a key. As
// checkNewKey refuses keys made only of digits, asking an image list for the text "2" ends in
// ElementNotFound.
bool isPosition(const Variant& indexOrKey) {
    if (indexOrKey.isNumericKind()) return true;
    if (indexOrKey.isText()) return false;
    raise(err::TypeMismatch);
}

namespace {

// The pictures of an image list reached by name (lst.ListImages(1), lst.ListImages.Add ...).
class ListImagesCollection : public Dispatchable<ListImagesCollection> {
public:
    static constexpr const wchar_t* kClassName = L"ListImages";
    static void describe(Members<ListImagesCollection>& m) {
        // Each argument of Add may be left out here, but a call without a picture still ends in
        // InvalidPicture, raised by ImageList::add.
        m.method(L"Item", &ListImagesCollection::Item)
            .get(L"Count", &ListImagesCollection::Count)
            .method(L"Add", &ListImagesCollection::Add, {Variant::missing(), Variant::missing(), Variant::missing()})
            .method(L"Remove", &ListImagesCollection::Remove)
            .method(L"Clear", &ListImagesCollection::Clear);
    }
    explicit ListImagesCollection(const std::shared_ptr<ImageList>& list) : list_(list) {}

    ObjectRef Item(const Variant& indexOrKey) const { return list()->item(indexOrKey); }
    int32_t Count() const { return list()->count(); }
    ObjectRef Add(const Variant& index, const Variant& key, const Variant& picture) {
        return list()->add(index, key, picture);
    }
    void Remove(const Variant& indexOrKey) { list()->remove(indexOrKey); }
    void Clear() { list()->clear(); }

private:
    // The returned pointer keeps the list alive while the call runs. A list that is gone and one
    // without a form raise the same error.
    std::shared_ptr<ImageList> list() const {
        auto l = list_.lock();
        if (!l || !l->form()) raise(err::ObjectUnloaded);
        return l;
    }
    // Weak because the list owns this collection through collection_; an owning reference back
    // would keep both alive for good.
    WeakRef<ImageList> list_;
};

bool given(const Variant& v) { return !v.isMissing() && !v.isEmpty(); }

}  // namespace

// --- A picture of the list ----------------------------------------------------------------

void ListImage::describe(Members<ListImage>& m) {
    m.get(L"Index", &ListImage::Index)
        .get(L"Key", &ListImage::Key)
        .get(L"Picture", &ListImage::Picture)
        .property(L"Tag", &ListImage::Tag, &ListImage::setTag);
}

int32_t ListImage::Index() const {
    if (!list_) raise(err::ItemDeleted);
    return position_ + 1;
}

Text ListImage::Key() const { return key_.value_or(Text()); }

// --- The list -----------------------------------------------------------------------------

void ImageList::describe(Members<ImageList>& m) {
    m.get(L"Name", &Control::Name)
        .get(L"Index", &Control::Index)
        .property(L"Tag", &Control::Tag, &Control::setTag)
        .get(L"Parent", &Control::Parent)
        .get(L"ListImages", &ImageList::ListImages)
        .get(L"ImageWidth", &ImageList::ImageWidth)
        .get(L"ImageHeight", &ImageList::ImageHeight);
}

ImageList::ImageList(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

// Callers may still hold pictures, and their list_ is a plain pointer that must not outlive the
// list.
ImageList::~ImageList() { detachAll(); }

void ImageList::detachAll() {
    for (const auto& i : images_) i->list_ = nullptr;
    images_.clear();
}

void ImageList::applyDesign() {
    Control::applyDesign();
    detachAll();
    for (const Text& name : design_.list) add(Variant::missing(), Variant::missing(), Variant(name));
}

void ImageList::copyFrom(const Control& element) {
    Control::copyFrom(element);
    detachAll();
    // Makes new ListImage objects, appended in the source's order; the name finds the same shared
    // Picture again. The cast is unchecked, so element must be an ImageList.
    for (const auto& i : static_cast<const ImageList&>(element).images_)
        add(Variant::missing(), i->key_ ? Variant(*i->key_) : Variant::missing(), Variant(i->picture_->name));
}

ObjectRef ImageList::ListImages() {
    // Made on the first call and reused after that. shared_from_this needs the list to be owned by
    // a shared_ptr already, so this cannot run from the constructor.
    if (!collection_)
        collection_ = std::make_shared<ListImagesCollection>(std::static_pointer_cast<ImageList>(shared_from_this()));
    return collection_;
}

int32_t ImageList::ImageWidth() const { return images_.empty() ? 16 : images_.front()->picture_->width; }

int32_t ImageList::ImageHeight() const { return images_.empty() ? 16 : images_.front()->picture_->height; }

std::shared_ptr<ListImage> ImageList::item(const Variant& indexOrKey) const {
    if (isPosition(indexOrKey)) {
        int32_t i = CLng(indexOrKey);
        if (i < 1 || i > count()) raise(err::IndexOutOfBounds);
        return images_[static_cast<std::size_t>(i - 1)];
    }
    const Text& key = indexOrKey.text();
    for (const auto& i : images_)
        if (i->key_ && equalsNoCase(*i->key_, key)) return i;
    raise(err::ElementNotFound);
}

// Index, key and picture are all checked before images_ changes, so a refused call leaves the list
// as it was. With three pictures, index 4 appends (at = 3) and index 5 raises.
std::shared_ptr<ListImage> ImageList::add(const Variant& index, const Variant& key, const Variant& pictureName) {
    std::size_t at = images_.size();
    if (given(index)) {
        int32_t i = CLng(index);
        if (i < 1 || i > count() + 1) raise(err::IndexOutOfBounds);
        at = static_cast<std::size_t>(i - 1);
    }
    std::optional<Text> k;
    if (given(key)) {
        k = CStr(key);
        bool taken = std::any_of(images_.begin(), images_.end(),
                                 [&](const auto& i) { return i->key_ && equalsNoCase(*i->key_, *k); });
        checkNewKey(*k, taken);
    }
    const ui::Picture* p = given(pictureName) ? systemPicture(CStr(pictureName)) : nullptr;
    if (!p) raise(err::InvalidPicture);
    auto image = std::make_shared<ListImage>();
    image->list_ = this;
    image->key_ = std::move(k);
    image->picture_ = p;
    images_.insert(images_.begin() + static_cast<std::ptrdiff_t>(at), image);
    renumber();
    changed(L"ListImages");
    return image;
}

void ImageList::remove(const Variant& indexOrKey) {
    std::shared_ptr<ListImage> image = item(indexOrKey);
    // Correct only because renumber ran after the last change. The local pointer keeps the picture
    // alive past the erase, so its list_ can still be cleared.
    images_.erase(images_.begin() + image->position_);
    image->list_ = nullptr;
    renumber();
    changed(L"ListImages");
}

void ImageList::clear() {
    detachAll();
    changed(L"ListImages");
}

void ImageList::renumber() {
    for (std::size_t i = 0; i < images_.size(); ++i) images_[i]->position_ = static_cast<int32_t>(i);
}

}  // namespace qm::ui
