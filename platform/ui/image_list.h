#pragma once
// The image list: pictures numbered from 1 in the order they were added, each optionally with a
// key, which a tree view draws its nodes' pictures from. It is not shown at run time. Its design
// names its pictures (ControlDecl::list), each one of the system's pictures (picture.h).

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/picture.h"

namespace qm::ui {

class ImageList;

// The key of a new item of a tree view's nodes or an image list's pictures: "" and a key written
// only in digits are refused (35603), as is a key the collection holds already (35602). A key
// left out is no key.
void checkNewKey(const Text& key, bool taken);

// How a collection's item is asked for: a number is its position from 1, a text its key.
// Anything else raises 13.
bool isPosition(const Variant& indexOrKey);

class ListImage : public Dispatchable<ListImage> {
public:
    static constexpr const wchar_t* kClassName = L"ListImage";
    static void describe(Members<ListImage>& m);

    // Its number from 1; 35605 once it has left its list.
    int32_t Index() const;
    Text Key() const;  // "" when it has none
    const Text& Picture() const { return picture_->name; }
    const Variant& Tag() const { return tag_; }
    void setTag(const Variant& v) { tag_ = v; }

    const ui::Picture& picture() const { return *picture_; }
    bool inList() const { return list_ != nullptr; }

private:
    friend class ImageList;
    ImageList* list_ = nullptr;
    int32_t position_ = 0;  // from 0
    std::optional<Text> key_;
    const ui::Picture* picture_ = nullptr;
    Variant tag_;
};

class ImageList : public Dispatchable<ImageList, Control> {
public:
    static constexpr const wchar_t* kClassName = L"ImageList";
    static void describe(Members<ImageList>& m);
    ImageList(Form& form, const ControlDecl& decl);
    ~ImageList() override;

    // By name: the collection of its pictures (Add, Item, Count, Remove, Clear).
    ObjectRef ListImages();
    // The size of its pictures, in pixels: the first one's, 16 × 16 while it has none.
    int32_t ImageWidth() const;
    int32_t ImageHeight() const;

    int32_t count() const { return static_cast<int32_t>(images_.size()); }
    // A picture by number from 1 (35600 out of range) or by key (35601 for a key it lacks).
    std::shared_ptr<ListImage> item(const Variant& indexOrKey) const;
    // Adds a system picture by name (481 for another name) at `index` (1..Count + 1; left out:
    // at the end), with a key or none.
    std::shared_ptr<ListImage> add(const Variant& index, const Variant& key, const Variant& pictureName);
    void remove(const Variant& indexOrKey);
    void clear();

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    void renumber();
    void detachAll();

    std::vector<std::shared_ptr<ListImage>> images_;
    ObjectRef collection_;
};

}  // namespace qm::ui
