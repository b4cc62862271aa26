/*
 * Builds a window from its declaration, then takes it through loading, showing, hiding and
 * unloading while turning user input into events. Code reaches it through typed methods or by name
 * through Invoke, and the built-in members load the form on first touch. The control list owns the
 * controls; the name index, the tab order and the focus hold plain pointers into it, so adding or
 * removing a control must update them together. State changes are stored first, then announced,
 * then followed by events. Handlers run synchronously and may hide, unload or alter the form, so
 * the code after an event tests the state again.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"

namespace qm::ui {

namespace {

bool sizable(int style) { return style == border::Sizable || style == border::SizableToolWindow; }

// Menus, images and image lists have no place in the tab order.
bool inTabOrder(ControlType t) {
    return t != ControlType::Menu && t != ControlType::Image && t != ControlType::ImageList;
}

// Needs a control already owned by a shared_ptr, since shared_from_this throws on one that is not.
ControlRef refOf(Control* c) { return std::static_pointer_cast<Control>(c->shared_from_this()); }

// Clears the flag on every way out of a scope, including an exception from a handler. Without it a
// failing Unload handler would leave unloading_ set and the form could never be unloaded again.
struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
};

// The elements of a control array, reached by name (frm.cmd, Controls("cmd")).
class ControlArray : public Dispatchable<ControlArray> {
public:
    static constexpr const wchar_t* kClassName = L"Object";
    static void describe(Members<ControlArray>& m) {
        m.method(L"Item", &ControlArray::Item)
            .get(L"Count", &ControlArray::Count)
            .get(L"LBound", &ControlArray::LBound)
            .get(L"UBound", &ControlArray::UBound);
    }
    ControlArray(const FormRef& form, Text name) : form_(form), name_(std::move(name)) {}

    ObjectRef Item(int16_t index) const { return form()->control(name_, index); }
    int16_t Count() const { return static_cast<int16_t>(form()->elements(name_).size()); }
    // Relies on elements() returning ascending indexes, so the first one has the lowest. With
    // elements 2 and 5 the result is 2, and UBound gives 5.
    int16_t LBound() const {
        auto e = form()->elements(name_);
        return e.empty() ? int16_t{0} : e.front()->arrayIndex();
    }
    int16_t UBound() const {
        auto e = form()->elements(name_);
        // An empty array gives bounds 0 and -1, so a loop from LBound to UBound runs zero times.
        return e.empty() ? int16_t{-1} : e.back()->arrayIndex();
    }

private:
    // Locks the form for the length of one call, and raises once the form object itself is gone. A
    // form that is merely unloaded still locks, and the call then goes through its usual loading
    // rules.
    FormRef form() const {
        FormRef f = form_.lock();
        if (!f) raise(err::ObjectUnloaded);
        return f;
    }
    WeakRef<Form> form_;
    Text name_;
};

// The form's Controls collection: by position (0-based), by name, by name and index.
class ControlsCollection : public Dispatchable<ControlsCollection> {
public:
    static constexpr const wchar_t* kClassName = L"Object";
    static void describe(Members<ControlsCollection>& m) {
        m.method(L"Item", &ControlsCollection::Item, {Variant::missing()}).get(L"Count", &ControlsCollection::Count);
    }
    explicit ControlsCollection(const FormRef& form) : form_(form) {}

    ObjectRef Item(const Variant& nameOrPosition, const Variant& index) const {
        return form()->Controls(nameOrPosition, index);
    }
    int16_t Count() const { return form()->Count(); }

private:
    FormRef form() const {
        FormRef f = form_.lock();
        if (!f) raise(err::ObjectUnloaded);
        return f;
    }
    // Weak because the form keeps this collection in controlsCollection_; a strong reference back
    // would be a cycle, and the form would never reach Terminate.
    WeakRef<Form> form_;
};

}  // namespace

// Terminate has to run before delete, while the window class derived from Form is still whole; in
// ~Form its members would already be destroyed.
void detail::FormDeleter::operator()(Form* form) const noexcept {
    form->terminate();
    delete form;
}

// No event fires here: the derived class attaches its handlers only after this constructor
// returns, and the shared_ptr that owns the form does not exist yet. createForm runs Initialize
// once both are in place.
Form::Form(FormDecl decl) : decl_(std::move(decl)) {
    applyFormDesign();
    buildControls();
}

// Other code may still hold references to the controls, so their pointer back to the form is
// cleared before it dangles.
Form::~Form() {
    for (const ControlRef& c : controls_) c->form_ = nullptr;
}

// --- Handlers and events ------------------------------------------------------------------

void Form::on(Event e, Handler h) { formHandlers_.of[static_cast<std::size_t>(e)] = std::move(h); }

// Controls keep a pointer to the set inside the map, which stays valid because unordered_map does
// not move its elements when it grows. A second handler for the same event replaces the first. The
// loop covers the controls already built; loadElement copies the pointer from its model.
void Form::on(const Text& control, Event e, Handler h) {
    HandlerSet& set = controlHandlers_[control];
    set.of[static_cast<std::size_t>(e)] = std::move(h);
    for (const ControlRef& c : controls_)
        if (equalsNoCase(c->Name(), control)) c->handlers_ = &set;
}

void Form::fire(Control* c, EventArgs& args) {
    const HandlerSet* set = c ? c->handlers_ : &formHandlers_;
    if (!set) return;
    const Handler& h = set->of[static_cast<std::size_t>(args.event)];
    if (!h) return;
    // The handler may unload the form, remove the control or replace itself.
    Handler run = h;
    // Null while Terminate runs, because the last reference is already gone by then; the deleter
    // keeps the object alive until the handler returns.
    ObjectRef keepForm = weak_from_this().lock();
    ControlRef keepControl = c ? refOf(c) : nullptr;
    run(args);
}

void Form::memberChanged(const Text& name) {
    // The name is the member table's own, alive for the whole process.
    changed(name.c_str());
}

void Form::fire(Event e) {
    EventArgs a{e, *this, nullptr};
    fire(nullptr, a);
}

void Form::fireResize() {
    if (loaded_) fire(Event::Resize);
}

// Silent while the form is unloaded, so values set before loading reach no one as changes.
void Form::changed(const wchar_t* property) {
    if (loaded_) detail::announce(ModelChange{ModelChange::Kind::Property, this, nullptr, property});
}

// --- Life ---------------------------------------------------------------------------------

void Form::initialize() {
    if (initialized_) return;
    // Set before the event, so a handler that touches a member and so loads the form does not
    // start Initialize again. It also means that Terminate still runs for a form whose Initialize
    // handler failed.
    initialized_ = true;
    fire(Event::Initialize);
}

void Form::terminate() noexcept {
    if (terminated_) return;
    // Set before the event, so ensureLoaded does nothing if the Terminate handler touches a
    // member; a dying form cannot be loaded again.
    terminated_ = true;
    if (!initialized_) return;
    try {
        fire(Event::Terminate);
    } catch (...) {
        // The deleter is noexcept, so an exception leaving here would end the process. The failure
        // is reported to the desktop service instead.
        FailureInfo f = describeCurrentException();
        desktop().handlerFailed(this, L"Terminate", f.number, f.description);
    }
}

// Runs at construction and again at each load, so a reloaded form starts from its declaration and
// not from the values it had when it was unloaded. The normal bounds start equal to the current
// ones, giving a form declared maximised a place to be restored to.
void Form::applyFormDesign() {
    caption_ = decl_.caption;
    left_ = normalLeft_ = decl_.left;
    top_ = normalTop_ = decl_.top;
    width_ = normalWidth_ = decl_.width;
    height_ = normalHeight_ = decl_.height;
    windowState_ = decl_.windowState;
    keyPreview_ = decl_.keyPreview;
    enabled_ = true;
    tag_ = decl_.tag;
    font_ = decl_.font;
    backColor_ = decl_.backColor;
}

void Form::buildControls() {
    for (const ControlDecl& d : decl_.controls) {
        ControlRef c = makeControl(*this, d);
        if (!d.container.empty()) {
            // Only the controls indexed so far can be found, so a container must be declared
            // before the controls it holds. Just frames and picture boxes are accepted.
            Control* holder = findControl(d.container, d.containerIndex);
            if (!holder || (holder->type() != ControlType::Frame && holder->type() != ControlType::PictureBox))
                raise(err::NoSuchControl,
                      L"No se ha encontrado el contenedor '" + d.container + L"' de '" + d.name + L"'");
            c->container_ = holder;
        }
        auto h = controlHandlers_.find(d.name);
        c->handlers_ = h == controlHandlers_.end() ? nullptr : &h->second;
        indexControl(c.get());
        c->applyDesign();
        controls_.push_back(std::move(c));
    }
    // Marks where the design controls end in controls_; Unload drops what lies after it.
    designCount_ = controls_.size();
}

// A name belongs either to one control without an index or to an array, not to both. After cmd(0),
// cmd(1) is accepted, while a second cmd(0) or a plain cmd raises AlreadyLoaded.
void Form::indexControl(Control* c) {
    Entry& e = byName_[c->Name()];
    int16_t i = c->arrayIndex();
    bool clash = i < 0 ? (e.single || !e.elements.empty()) : (e.single || e.elements.count(i));
    if (clash) raise(err::AlreadyLoaded, L"El control '" + c->Name() + L"' ya existe");
    if (i < 0)
        e.single = c;
    else
        e.elements[i] = c;
}

// The entry for the name stays in the map even when nothing is left in it, which is why control()
// and isArray() look inside the entry and do not stop at finding the name.
void Form::unindexControl(Control* c) {
    auto it = byName_.find(c->Name());
    if (it == byName_.end()) return;
    if (c->arrayIndex() < 0)
        it->second.single = nullptr;
    else
        it->second.elements.erase(c->arrayIndex());
}

void Form::Load() { ensureLoaded(); }

void Form::ensureLoaded() {
    if (loaded_ || terminated_) return;
    FormRef self = std::static_pointer_cast<Form>(weak_from_this().lock());
    if (!self) raise(err::InvalidCall, L"Un formulario se crea con createForm");
    initialize();
    applyFormDesign();
    tabOrder_.clear();
    for (const ControlRef& c : controls_) {
        c->applyDesign();
        if (inTabOrder(c->type())) tabOrder_.push_back(c.get());
    }
    focus_ = nullptr;
    // Set before the Load event, so members used by the handler find the form loaded and do not
    // start a second load. If the handler fails, the exception reaches the caller and the form
    // stays loaded.
    loaded_ = true;
    loading_ = true;
    shownSinceLoad_ = false;
    // Hands the form to the process's list before Load runs, so a loaded form lives on even if the
    // caller drops its own reference.
    detail::formLoaded(self);
    detail::announce(ModelChange{ModelChange::Kind::Loaded, this});
    Reset done{loading_};
    fire(Event::Load);
}

// The arguments and the modal state are checked before loading, so a refused call does not run
// Load. Showing a visible form modeless again only activates it. Nothing happens to the position
// or the focus in that case.
void Form::Show(int16_t modal, const Variant& ownerArg) {
    if (modal != 0 && modal != 1) raise(err::InvalidCall);
    ObjectRef keep = weak_from_this().lock();
    if (modal && isShown()) raise(err::AlreadyShown);
    if (!modal && !isShown() && modalDepth() > 0) raise(err::ModalShown);
    std::shared_ptr<Form> ownerRef = objectAs<Form>(ownerArg);
    ensureLoaded();
    if (!loaded_) raise(err::ObjectUnloaded);  // its own Load unloaded it
    Form* owner = ownerRef.get();
    if (!modal) {
        if (!visible_)
            becomeVisible(owner, false);
        else
            detail::activated(this);
        return;
    }
    // Must be read before enterModal: from then on the innermost modal window, and so the active
    // form, is this one, and it would have no other window to be centred on.
    if (!owner) {
        Form* active = activeForm();
        owner = active != this ? active : nullptr;
    }
    // Entered before the window becomes visible, so Resize and GotFocus handlers already run at
    // the new modal depth. The guard leaves that depth even if one of them, or the modal loop,
    // throws.
    detail::enterModal(this);
    struct Leave {
        Form* f;
        ~Leave() { detail::leaveModal(f); }
    } leave{this};
    becomeVisible(owner, true);
    // A Resize or focus handler may already have hidden or unloaded the form; the modal loop is
    // then skipped and Show returns.
    if (isShown()) runModal();
}

void Form::becomeVisible(Form* owner, bool modal) {
    const int32_t sw = screenWidth(), sh = screenHeight();
    if (!shownSinceLoad_) {
        // The start-up position applies to the first showing after a load; later ones keep the
        // place the form had. With a screen 15360 wide and a form 6000 wide, Left becomes (15360 -
        // 6000) / 2 = 4680. Over an owner at 3000 and 9000 wide, it becomes 3000 + (9000 - 6000) /
        // 2 = 4500.
        int pos = decl_.startUpPosition;
        if (pos == startup::CenterOwner && !owner) pos = startup::CenterScreen;
        if (pos == startup::CenterScreen || pos == startup::CenterOwner) {
            const int32_t l =
                pos == startup::CenterScreen ? (sw - width_) / 2 : owner->Left() + (owner->Width() - width_) / 2;
            const int32_t t =
                pos == startup::CenterScreen ? (sh - height_) / 2 : owner->Top() + (owner->Height() - height_) / 2;
            // setLeft and setTop raise unless the state is normal, so the other branch writes the
            // fields directly.
            if (windowState_ == winstate::Normal) {
                setLeft(l);
                setTop(t);
            } else {
                // A window shown maximised is centred where it comes back to when restored.
                left_ = l;
                top_ = t;
            }
        }
    }
    // Read before shownSinceLoad_ is set below: the first showing raises Resize even when no size
    // changed, and later ones only when maximising altered the bounds.
    bool resize = !shownSinceLoad_;
    // The bounds are compared with the screen so that a form hidden while maximised and shown
    // again does not save the screen's size as its normal size.
    if (windowState_ == winstate::Maximized && (left_ != 0 || top_ != 0 || width_ != sw || height_ != sh)) {
        normalLeft_ = left_, normalTop_ = top_, normalWidth_ = width_, normalHeight_ = height_;
        left_ = 0, top_ = 0, width_ = sw, height_ = sh;
        for (const wchar_t* p : {L"Left", L"Top", L"Width", L"Height"}) changed(p);
        resize = true;
    }
    owner_ = owner ? std::static_pointer_cast<Form>(owner->shared_from_this()) : nullptr;
    visible_ = true;
    modal_ = modal;
    modalLevel_ = modal ? 0 : modalDepth();
    detail::activated(this);
    detail::announce(ModelChange{ModelChange::Kind::Shown, this});
    // Set before Resize, so a handler that hides and shows the form does not centre it a second
    // time.
    shownSinceLoad_ = true;
    if (resize) fireResize();
    // Hide keeps the focus, so a form shown again returns to the same control. The first control
    // in the tab order is chosen only when there is none.
    if (isShown() && !focus_)
        if (Control* first = nextInTabOrder(nullptr)) moveFocus(first);
}

void Form::runModal() {
    desktop().runModal(*this);
    // Modal Show returns only once the window is no longer shown.
    if (isShown()) Hide();
}

// The form stays loaded, with its values, focus and run-time elements. Calling it on an unloaded
// form loads it, and so runs Load.
void Form::Hide() {
    ensureLoaded();
    if (!visible_) return;
    visible_ = false;
    modal_ = false;
    detail::announce(ModelChange{ModelChange::Kind::Hidden, this});
}

void Form::Unload() {
    // An Unload call made from the form's own Unload handler returns here, so the event does not
    // nest.
    if (!loaded_ || unloading_) return;
    // Declared before the Reset guard and so destroyed after it: the guard still writes to a
    // living form even if the process's list held the last reference.
    ObjectRef keep = weak_from_this().lock();
    unloading_ = true;
    Reset done{unloading_};
    EventArgs a{Event::Unload, *this, nullptr};
    fire(nullptr, a);
    // A handler that sets cancel leaves the form as it was, still loaded and, if it was shown,
    // still visible.
    if (a.cancel || !loaded_) return;
    if (visible_) {
        visible_ = false;
        modal_ = false;
        detail::announce(ModelChange{ModelChange::Kind::Hidden, this});
    }
    // Cleared directly, so the focused control gets no LostFocus when its form is unloaded.
    focus_ = nullptr;
    // The run-time elements go with the form; a reload creates them again.
    for (std::size_t i = designCount_; i < controls_.size(); ++i) {
        unindexControl(controls_[i].get());
        controls_[i]->form_ = nullptr;
    }
    controls_.resize(designCount_);
    tabOrder_.clear();
    loaded_ = false;
    shownSinceLoad_ = false;
    owner_.reset();
    detail::announce(ModelChange{ModelChange::Kind::Unloaded, this});
    detail::formUnloaded(this);
}

Form* Form::owner() const { return owner_.lock().get(); }

// Show is left out because it checks its arguments before it loads, and Unload because it would
// otherwise load a form just to unload it.
bool Form::loadsOnTouch(const Text& member) const {
    // The built-in members load the form, as the platform does; a window's own public
    // members do not, so they can be set before it is shown.
    return Dispatchable<Form>::info().find(member) && !equalsNoCase(member, L"Show") &&
        !equalsNoCase(member, L"Unload");
}

Variant Form::Invoke(const Text& name, CallKind kind, Args& args) {
    // Class members win over controls, so a control named like a member cannot be reached this
    // way, only through Controls or control().
    if (const Member* m = classInfo()->find(name)) {
        if (!loaded_ && loadsOnTouch(name)) ensureLoaded();
        return ClassInfo::call(*m, *this, kind, args);
    }
    auto it = byName_.find(name);
    if (it == byName_.end() || (kind != CallKind::Method && kind != CallKind::PropertyGet)) raise(err::NoSuchMember);
    ensureLoaded();
    const Entry& e = it->second;
    if (args.empty()) {
        if (e.single) return ObjectRef(refOf(e.single));
        return ObjectRef(std::make_shared<ControlArray>(std::static_pointer_cast<Form>(shared_from_this()), name));
    }
    if (args.size() != 1) raise(err::WrongArgumentCount);
    return ObjectRef(control(name, CInt(args[0])));
}

// --- Controls -----------------------------------------------------------------------------

ControlRef Form::control(const Text& name, int16_t index) {
    // Loading comes before the lookup, so elements that the Load handler creates are found.
    ensureLoaded();
    auto it = byName_.find(name);
    if (it == byName_.end() || (!it->second.single && it->second.elements.empty())) raise(err::NoSuchControl);
    const Entry& e = it->second;
    // A negative index asks for a control outside any array. On an array it raises
    // NoSuchArrayElement, and an index of 0 or more on a lone control raises NotAnArray.
    if (index < 0) {
        if (!e.single) raise(err::NoSuchArrayElement);
        return refOf(e.single);
    }
    if (e.single) raise(err::NotAnArray);
    auto el = e.elements.find(index);
    if (el == e.elements.end()) raise(err::NoSuchArrayElement);
    return refOf(el->second);
}

// Does not load the form, so buildControls can use it during construction. A null result covers an
// unknown name, a missing element and an array asked for without an index.
Control* Form::findControl(const Text& name, int16_t index) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    if (index < 0) return it->second.single;
    auto el = it->second.elements.find(index);
    return el == it->second.elements.end() ? nullptr : el->second;
}

std::vector<Control*> Form::elements(const Text& name) const {
    std::vector<Control*> out;
    auto it = byName_.find(name);
    if (it != byName_.end())
        for (const auto& [i, c] : it->second.elements) out.push_back(c);
    return out;
}

bool Form::isArray(const Text& name) const {
    auto it = byName_.find(name);
    return it != byName_.end() && !it->second.single && !it->second.elements.empty();
}

ControlRef Form::loadElement(const Text& name, int16_t index) {
    ensureLoaded();
    auto it = byName_.find(name);
    if (it == byName_.end()) raise(err::NoSuchControl);
    Entry& e = it->second;
    if (e.single || e.elements.empty()) raise(err::NotAnArray);
    if (index < 0) raise(err::NoSuchArrayElement);
    if (e.elements.count(index)) raise(err::AlreadyLoaded);
    // The lowest index present serves as the model. The copy shares its container and handlers,
    // and copyFrom runs after applyDesign so that what it copies is not overwritten by the design
    // values.
    Control* model = e.elements.begin()->second;
    ControlDecl d = model->design_;
    d.index = index;
    ControlRef c = makeControl(*this, d);
    c->runTime_ = true;
    c->container_ = model->container_;
    c->handlers_ = model->handlers_;
    c->applyDesign();
    c->copyFrom(*model);
    // Next in the tab order after the array's previous element (before its next one).
    auto prev = e.elements.lower_bound(index);
    // With elements 0, 1 and 5, loading 3 finds 5 as the next one and goes right after element 1.
    // With 1 and 2, loading 0 has no previous element and goes just before element 1. If the
    // neighbour is not in the tab order, the new control goes last.
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(tabOrder_.size());
    if (prev != e.elements.begin()) {
        auto p = std::find(tabOrder_.begin(), tabOrder_.end(), std::prev(prev)->second);
        if (p != tabOrder_.end()) at = (p - tabOrder_.begin()) + 1;
    } else if (prev != e.elements.end()) {
        auto p = std::find(tabOrder_.begin(), tabOrder_.end(), prev->second);
        if (p != tabOrder_.end()) at = p - tabOrder_.begin();
    }
    if (inTabOrder(c->type())) tabOrder_.insert(tabOrder_.begin() + at, c.get());
    e.elements[index] = c.get();
    controls_.push_back(c);
    detail::announce(ModelChange{ModelChange::Kind::ControlLoaded, this, c.get()});
    return c;
}

void Form::unloadElement(const Text& name, int16_t index) {
    Control* c = findControl(name, index);
    if (!c || index < 0) raise(err::NoSuchArrayElement);
    if (!c->runTime_) raise(err::DesignControl);
    ControlRef keep = refOf(c);
    // The focus moves while the control is still in the tab order, because the search for the next
    // one starts from its position. A focus handler may send it back, hence the second test.
    if (focus_ == c) focusCannotStay(*c);
    if (focus_ == c) focus_ = nullptr;
    detail::announce(ModelChange{ModelChange::Kind::ControlUnloaded, this, c});
    tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), c), tabOrder_.end());
    unindexControl(c);
    controls_.erase(std::find(controls_.begin(), controls_.end(), keep));
    c->form_ = nullptr;
}

ObjectRef Form::Controls(const Variant& nameOrPosition, const Variant& index) {
    ensureLoaded();
    if (nameOrPosition.isMissing()) {
        if (!controlsCollection_)
            controlsCollection_ =
                std::make_shared<ControlsCollection>(std::static_pointer_cast<Form>(shared_from_this()));
        return controlsCollection_;
    }
    // A number is taken as a 0-based position among all controls, never as a name; with 3
    // controls, 0 to 2 are valid. A name without an index gives the whole array if it is one.
    if (nameOrPosition.isNumericKind()) {
        int32_t pos = CLng(nameOrPosition);
        if (pos < 0 || pos >= static_cast<int32_t>(controls_.size())) raise(err::SubscriptOutOfRange);
        return controls_[static_cast<std::size_t>(pos)];
    }
    Text name = CStr(nameOrPosition);
    if (index.isMissing() && isArray(name))
        return std::make_shared<ControlArray>(std::static_pointer_cast<Form>(shared_from_this()), name);
    return control(name, index.isMissing() ? int16_t{-1} : CInt(index));
}

// --- Properties ---------------------------------------------------------------------------

void Form::setCaption(const Text& v) {
    // Equal values are dropped here and in the other setters. An announcement counts as a change
    // in the model, and DoEvents tells the desktop service it is idle only when there was none.
    if (caption_ == v) return;
    caption_ = v;
    changed(L"Caption");
}

void Form::setLeft(int32_t v) {
    if (windowState_ != winstate::Normal) raise(err::NotWhileMaximized);
    if (left_ == v) return;
    left_ = v;
    changed(L"Left");
}

void Form::setTop(int32_t v) {
    if (windowState_ != winstate::Normal) raise(err::NotWhileMaximized);
    if (top_ == v) return;
    top_ = v;
    changed(L"Top");
}

void Form::setWidth(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    if (windowState_ != winstate::Normal) raise(err::NotWhileMaximized);
    setSize(v, height_);
}

void Form::setHeight(int32_t v) {
    if (v < 0) raise(err::InvalidPropertyValue);
    if (windowState_ != winstate::Normal) raise(err::NotWhileMaximized);
    setSize(width_, v);
}

// Both fields are stored before anything is announced, so a Resize handler sees the final size. A
// handler that sets the same size again returns at the first line, which ends the recursion.
void Form::setSize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    bool w = width != width_, h = height != height_;
    width_ = width, height_ = height;
    if (w) changed(L"Width");
    if (h) changed(L"Height");
    fireResize();
}

void Form::Move(int32_t left, const Variant& top, const Variant& width, const Variant& height) {
    auto given = [](const Variant& v) { return !v.isMissing() && !v.isEmpty(); };
    if (windowState_ != winstate::Normal) raise(err::NotWhileMaximized);
    // Both sizes are converted and checked before anything is assigned, so a negative width leaves
    // the form where it was. Missing or Empty arguments keep the current value.
    int32_t w = given(width) ? CLng(width) : width_;
    int32_t h = given(height) ? CLng(height) : height_;
    if (w < 0 || h < 0) raise(err::InvalidPropertyValue);
    setLeft(left);
    if (given(top)) setTop(CLng(top));
    setSize(w, h);
}

void Form::setWindowState(int16_t v) {
    if (v < winstate::Normal || v > winstate::Maximized) raise(err::InvalidPropertyValue);
    if (v == windowState_) return;
    // Saved only on leaving the normal state. Going from minimised to maximised must not replace
    // the normal bounds, or restoring the form would bring back the wrong ones.
    if (windowState_ == winstate::Normal)
        normalLeft_ = left_, normalTop_ = top_, normalWidth_ = width_, normalHeight_ = height_;
    windowState_ = v;
    changed(L"WindowState");
    if (!isShown()) return;  // a hidden form takes the state when it is shown
    int32_t l = left_, t = top_, w = width_, h = height_;
    if (v == winstate::Maximized)
        l = 0, t = 0, w = screenWidth(), h = screenHeight();
    else if (v == winstate::Normal)
        l = normalLeft_, t = normalTop_, w = normalWidth_, h = normalHeight_;
    if (l != left_) left_ = l, changed(L"Left");
    if (t != top_) top_ = t, changed(L"Top");
    bool resized = w != width_ || h != height_;
    if (w != width_) width_ = w, changed(L"Width");
    if (h != height_) height_ = h, changed(L"Height");
    // Minimising keeps the stored bounds, so Resize is raised for it explicitly. It comes last,
    // when the state and all four bounds are in place.
    if (resized || v == winstate::Minimized) fireResize();
}

void Form::setKeyPreview(bool v) {
    if (keyPreview_ == v) return;
    keyPreview_ = v;
    changed(L"KeyPreview");
}

void Form::setVisible(bool v) {
    // Goes through Show, so it raises ModalShown for a hidden form while a modal window is up.
    if (v)
        Show(0);
    else
        Hide();
}

void Form::setEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    changed(L"Enabled");
}

void Form::setTag(const Text& v) {
    if (tag_ == v) return;
    tag_ = v;
    changed(L"Tag");
}

void Form::setBackColor(int32_t v) {
    if (backColor_ == v) return;
    backColor_ = v;
    changed(L"BackColor");
}

ObjectRef Form::ActiveControl() const { return focus_ ? ObjectRef(refOf(focus_)) : ObjectRef(); }

void Form::Refresh() { changed(L"Refresh"); }

void Form::SetFocus() {
    if (!isShown()) raise(err::InvalidCall);
    detail::activated(this);
}

// --- Focus --------------------------------------------------------------------------------

Control* Form::nextInTabOrder(Control* from, bool forward) const {
    const std::size_t n = tabOrder_.size();
    if (n == 0) return nullptr;
    // Chosen so that the first step lands on an end of the list. With 4 controls, forward starts
    // at 3 and tries (3 + 1) % 4 = 0; backward starts at 0 and tries (0 + 4 - 1) % 4 = 3. A
    // control that is not in the tab order is treated like null.
    std::size_t start = forward ? n - 1 : 0;
    if (from) {
        auto it = std::find(tabOrder_.begin(), tabOrder_.end(), from);
        if (it != tabOrder_.end()) start = static_cast<std::size_t>(it - tabOrder_.begin());
    }
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t i = forward ? (start + k) % n : (start + n - k) % n;
        Control* c = tabOrder_[i];
        if (c != from && c->tabStop_ && c->canHoldFocus()) return c;
    }
    return nullptr;
}

void Form::moveFocus(Control* to) {
    if (to == focus_) return;
    Control* from = focus_;
    ControlRef keepFrom = from ? refOf(from) : nullptr;
    ControlRef keepTo = to ? refOf(to) : nullptr;
    // Changed before the events, so a LostFocus handler already sees the new control as
    // ActiveControl. The two references keep both controls alive if a handler unloads one.
    focus_ = to;
    detail::announce(ModelChange{ModelChange::Kind::Focus, this, to});
    if (from && from->form_ == this) from->fire(Event::LostFocus);
    // A LostFocus handler may have sent the focus elsewhere.
    if (to && focus_ == to) to->fire(Event::GotFocus);
}

void Form::focusCannotStay(Control& c) {
    if (focus_ != &c) return;
    // When no other control can take the focus this passes null, and the form is left with no
    // active control.
    moveFocus(nextInTabOrder(&c));
}

Control* Form::defaultButton() const {
    for (const ControlRef& c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c.get()); b && b->Default()) return b;
    return nullptr;
}

Control* Form::cancelButton() const {
    for (const ControlRef& c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c.get()); b && b->Cancel()) return b;
    return nullptr;
}

void Form::clickButton(Control& button) { button.fire(Event::Click); }

// --- User input ---------------------------------------------------------------------------

bool Form::acceptsUserInput() const {
    if (!isShown() || !enabled_) return false;
    // A modal window blocks every window shown before it.
    return modal_ ? modalForm() == this : modalLevel_ == modalDepth();
}

bool Form::userClick(Control& c) {
    if (!acceptsUserInput() || c.form_ != this || !c.shownOnScreen() || !c.enabledForUser()) return false;
    ObjectRef keep = shared_from_this();
    detail::activated(this);
    c.userClick();
    return true;
}

bool Form::userDblClick(Control& c) {
    if (!userClick(c)) return false;
    // The Click handler may have hidden, disabled or removed the control; the double click is then
    // dropped, though the input still counts as accepted.
    if (c.form_ == this && c.shownOnScreen() && c.enabledForUser()) c.fire(Event::DblClick);
    return true;
}

bool Form::userFocus(Control& c) {
    if (!acceptsUserInput() || c.form_ != this || !c.canHoldFocus()) return false;
    detail::activated(this);
    moveFocus(&c);
    return true;
}

bool Form::userChoose(Control& c, int32_t entry) {
    auto* list = dynamic_cast<ListControl*>(&c);
    if (!list || !acceptsUserInput() || c.form_ != this || !c.shownOnScreen() || !c.enabledForUser()) return false;
    if (entry < 0 || entry >= list->ListCount()) return false;
    ObjectRef keep = shared_from_this();
    detail::activated(this);
    // The focus moves before the selection changes, so LostFocus and GotFocus run first. One of
    // those handlers may remove the control, hence the test that follows.
    if (c.canHoldFocus()) moveFocus(&c);
    if (c.form_ == this) list->setListIndex(static_cast<int16_t>(entry));
    return true;
}

bool Form::userKey(int16_t key) {
    if (!acceptsUserInput()) return false;
    ObjectRef keep = shared_from_this();
    if (key == key::Tab) {
        if (Control* next = nextInTabOrder(focus_)) moveFocus(next);
        return true;
    }
    // An enabled default button takes Enter and the cancel button Esc before any KeyPress.
    if (key == key::Return || key == key::Escape) {
        Control* b = key == key::Return ? defaultButton() : cancelButton();
        if (b && b->shownOnScreen() && b->enabledForUser()) {
            clickButton(*b);
            return true;
        }
    }
    // Remembered before the form's KeyPress: if that handler moves the focus, the keystroke is
    // dropped and does not go to the newly focused control.
    Control* target = focus_;
    if (keyPreview_ || !target) {
        EventArgs a{Event::KeyPress, *this, nullptr};
        a.keyAscii = key;
        fire(nullptr, a);
        // The form's handler can replace the key or swallow it. Changing 97 to 65 sends 65 on to
        // the control, while 0 ends the keystroke here.
        key = a.keyAscii;
        if (key == 0) return true;
    }
    if (target && target == focus_ && target->form_ == this) {
        ControlRef keepTarget = refOf(target);
        key = target->fireKeyPress(key);
        // The control's built-in action comes last, and only if its own handler left a key and
        // both the control and the form are still there.
        if (key != 0 && target->form_ == this && loaded_) target->defaultKey(key);
    }
    return true;
}

bool Form::userInControl(Control& c, const std::function<bool()>& act) {
    if (!acceptsUserInput() || c.form_ != this || !c.shownOnScreen() || !c.enabledForUser()) return false;
    ObjectRef keep = shared_from_this();
    ControlRef keepControl = refOf(&c);
    detail::activated(this);
    if (c.canHoldFocus()) moveFocus(&c);
    // A focus handler may have taken the control away from the user.
    if (c.form_ != this || !c.shownOnScreen() || !c.enabledForUser()) return true;
    // Only here can the result be false for a control that was available: act decides whether the
    // part can be reached. The earlier return gives true because the input was accepted and its
    // handlers ran.
    return act();
}

// Stops at the first refused keystroke, and the ones before it stay typed. If the handler for "b"
// in "abc" hides the form, "c" is refused and the result is false. Empty text gives true.
bool Form::userType(const Text& text) {
    for (wchar_t ch : text)
        if (!userKey(static_cast<int16_t>(ch))) return false;
    return true;
}

bool Form::userClose(bool force) {
    if (!isShown()) return false;
    // With force the close box, the enabled state and a blocking modal window do not matter, but
    // the form must be shown. The Unload handler can still cancel, and the result is true even
    // then.
    if (!force && (!acceptsUserInput() || !decl_.controlBox || decl_.borderStyle == border::None)) return false;
    Unload();
    return true;
}

bool Form::userResize(int32_t width, int32_t height) {
    if (!acceptsUserInput() || !sizable(decl_.borderStyle) || width < 0 || height < 0) return false;
    // Restored first, so the new size becomes the form's normal size. If restoring changes the
    // bounds it raises a Resize of its own before the one from setSize.
    if (windowState_ != winstate::Normal) setWindowState(winstate::Normal);
    setSize(width, height);
    return true;
}

bool Form::userMaximize() {
    if (!acceptsUserInput() || !decl_.maxButton || !decl_.controlBox) return false;
    setWindowState(winstate::Maximized);
    return true;
}

}  // namespace qm::ui
