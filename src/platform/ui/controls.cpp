/*
 * Keeps the state of a window's controls and tells the window when something it shows has changed;
 * nothing is drawn here. Most setters store a value and call Touch, which climbs through the
 * parent containers to the ControlHost at the top; a control outside a window changes silently.
 * Containers and children point at each other with raw pointers, so the destructors on both sides
 * undo the link. Input comes in through the Fire methods and TextBox::TypeText, and event handlers
 * run inside the call that raised them, so they may change the control before it returns.
 */
#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/core/text.h"

namespace plat {

// ---------------------------------------------------------------- Control

Control::Control(ControlKind kind, std::string name)
    : kind_(kind), name_(std::move(name)), events_(std::make_shared<ControlEvents>()) {}

// The focus is given up before the parent link is cut, because the host is found through that
// link. If the container went first, parent_ is already null and nothing is left to do.
Control::~Control() {
    if (ControlHost* h = OwnerHost()) {
        if (h->FocusedControl() == this) h->FocusControl(nullptr);
    }
    if (parent_) parent_->Remove(*this);
}

void Control::Touch() const {
    if (ControlHost* h = OwnerHost()) h->ControlChanged();
}

// The search starts at the parent, so a picture box does not count as its own container here.
Form* Control::OwnerForm() const {
    return parent_ ? parent_->FindForm() : nullptr;
}

ControlHost* Control::OwnerHost() const {
    return parent_ ? parent_->FindHost() : nullptr;
}

void Control::SetLeft(float v) {
    if (left_ == v) return;
    left_ = v;
    Touch();
}
void Control::SetTop(float v) {
    if (top_ == v) return;
    top_ = v;
    Touch();
}
void Control::SetWidth(float v) {
    // Zero is a valid size; a negative one throws before anything is stored.
    if (v < 0) throw RuntimeError(380, name_ + ": invalid width");
    if (width_ == v) return;
    width_ = v;
    Touch();
}
void Control::SetHeight(float v) {
    if (v < 0) throw RuntimeError(380, name_ + ": invalid height");
    if (height_ == v) return;
    height_ = v;
    Touch();
}
void Control::Move(float left, float top) {
    SetLeft(left);
    SetTop(top);
}
// Goes through the virtual SetWidth and SetHeight, so a control that overrides them also sees
// sizes set here.
void Control::Move(float left, float top, float width, float height) {
    Move(left, top);
    SetWidth(width);
    SetHeight(height);
}

void Control::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    if (!v) {
        if (ControlHost* h = OwnerHost()) {
            // A hidden control gives up the focus.
            for (Control* c = h->FocusedControl(); c;) {
                if (c == this) {
                    h->FocusControl(nullptr);
                    break;
                }
                Container* p = c->Parent();
                c = p ? p->AsControl() : nullptr;
            }
        }
    }
    Touch();
    // Runs last, when the new value is stored and the host has been told. Setting the value it
    // already has does not get here.
    VisibleChanged();
}

void Control::SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    Touch();
}

// Any position other than 0 sends the control to the back. The container only reorders its list,
// so the redraw is asked for here.
void Control::ZOrder(int position) {
    if (!parent_) return;
    if (position == 0) {
        parent_->BringToFront(*this);
    } else {
        parent_->SendToBack(*this);
    }
    Touch();
}

void Control::ZOrderOver(const Control& below) {
    if (!parent_ || below.parent_ != parent_ || &below == this) return;
    parent_->PlaceOver(*this, below);
    Touch();
}

Font& Control::MutableFont() {
    // The redraw is asked for before the caller writes through the reference; a write made later
    // through a kept reference tells the host nothing.
    Touch();
    return font_;
}
void Control::SetFont(const Font& f) {
    font_ = f;
    Touch();
}
void Control::SetFontSize(float size) {
    font_.size = size;
    Touch();
}
void Control::SetFontBold(bool bold) {
    font_.bold = bold;
    Touch();
}
void Control::SetForeColor(OleColor c) {
    foreColor_ = c;
    Touch();
}
void Control::SetBackColor(OleColor c) {
    backColor_ = c;
    Touch();
}

// The first host on the way up decides by its own state. A chain that ends without a host counts
// as not visible, even if every control in it is.
bool Control::VisibleOnScreen() const {
    if (!visible_) return false;
    for (Container* p = parent_; p;) {
        if (ControlHost* h = p->AsHost()) return h->ShowsControls();
        Control* c = p->AsControl();
        if (!c || !c->visible_) return false;
        p = c->parent_;
    }
    return false;
}

void Control::SetFocus() {
    ControlHost* h = OwnerHost();
    if (!h || !CanFocus() || !VisibleOnScreen() || !enabled_ || !h->LoadedHost()) {
        throw RuntimeError(RuntimeError::kInvalidCall, name_ + ": cannot take the focus");
    }
    // The result is not looked at: the control gets the window's focus even where the window
    // cannot take the keyboard.
    h->Activate();
    h->FocusControl(this);
}

// Reads the handlers at the time of the call. Members of a control array share their events, so
// one key handler makes all those that can take the focus take the keyboard.
bool Control::TakesKeyboard() const {
    return CanFocus() && (events_->KeyDown || events_->KeyUp || events_->KeyPress);
}

bool Control::HasFocus() const {
    ControlHost* h = OwnerHost();
    return h && h->FocusedControl() == this;
}

// The Fire methods do not look at visible_ or enabled_; whether an event is due is up to the
// caller.
void Control::FireClick() {
    if (events_->Click) events_->Click(index_);
}
void Control::FireDblClick() {
    if (events_->DblClick) events_->DblClick(index_);
}
void Control::FireMouseDown(int button, int shift, float x, float y) {
    if (events_->MouseDown) events_->MouseDown(index_, button, shift, x, y);
}
void Control::FireMouseMove(int button, int shift, float x, float y) {
    if (events_->MouseMove) events_->MouseMove(index_, button, shift, x, y);
}
void Control::FireMouseUp(int button, int shift, float x, float y) {
    if (events_->MouseUp) events_->MouseUp(index_, button, shift, x, y);
}
// The code is passed by reference, so a handler's change to it reaches the caller.
void Control::FireKeyDown(int& keyCode, int shift) {
    if (events_->KeyDown) events_->KeyDown(index_, keyCode, shift);
}
void Control::FireKeyUp(int& keyCode, int shift) {
    if (events_->KeyUp) events_->KeyUp(index_, keyCode, shift);
}
void Control::FireKeyPress(int& keyAscii) {
    if (events_->KeyPress) events_->KeyPress(index_, keyAscii);
}

// Writes the fields directly, so the copy raises no redraw and no VisibleChanged. Index, parent
// and events stay those of the new control, and visible_ is false whatever the source has.
void Control::CopyPropertiesTo(Control& other) const {
    other.left_ = left_;
    other.top_ = top_;
    other.width_ = width_;
    other.height_ = height_;
    other.visible_ = false;
    other.enabled_ = enabled_;
    other.font_ = font_;
    other.foreColor_ = foreColor_;
    other.backColor_ = backColor_;
    other.toolTip_ = toolTip_;
    other.mousePointer_ = mousePointer_;
    other.tag_ = tag_;
}

// ---------------------------------------------------------------- Container

Container::~Container() {
    // Children are not owned, just orphaned, so their own destructors do not reach back into a
    // dead container. In a picture box this runs before the Control part leaves its own parent.
    for (Control* c : children_)
        c->parent_ = nullptr;
}

// A child has one parent at a time: it leaves the old one first, then joins at the front. Adding
// it again to the same container keeps its place in the z-order.
void Container::Add(Control& child) {
    if (child.parent_ == this) return;
    if (child.parent_) child.parent_->Remove(child);
    child.parent_ = this;
    children_.push_back(&child);
    if (ControlHost* h = FindHost()) h->ControlChanged();
}

// Cuts the link without deleting the child, which belongs to whoever created it.
void Container::Remove(Control& child) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it != children_.end()) children_.erase(it);
    child.parent_ = nullptr;
    if (ControlHost* h = FindHost()) h->ControlChanged();
}

// The end of the list is the front, as children are kept back to front.
void Container::BringToFront(Control& child) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end()) return;
    children_.erase(it);
    children_.push_back(&child);
}

void Container::SendToBack(Control& child) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end()) return;
    children_.erase(it);
    children_.insert(children_.begin(), &child);
}

void Container::PlaceOver(Control& child, const Control& below) {
    auto it = std::find(children_.begin(), children_.end(), &child);
    if (it == children_.end()) return;
    children_.erase(it);
    // Searched after the erase, which shifts positions and invalidates iterators. With A B C D,
    // placing A over C leaves B C D and then gives B C A D. If below is not a child here, the
    // control goes to the front.
    auto under = std::find(children_.begin(), children_.end(), &below);
    children_.insert(under == children_.end() ? children_.end() : under + 1, &child);
}

namespace {

// The first container from `from` up through the parents for which `as` gives something.
template <class T, class As>
T* Climb(Container* from, As as) {
    // Tests the starting container itself first. The climb ends at a container that is no control,
    // or at one without a parent.
    for (Container* p = from; p;) {
        if (T* found = as(*p)) return found;
        Control* c = p->AsControl();
        p = c ? c->Parent() : nullptr;
    }
    return nullptr;
}

}  // namespace

Form* Container::FindForm() {
    return Climb<Form>(this, [](Container& p) { return p.AsForm(); });
}

ControlHost* Container::FindHost() {
    return Climb<ControlHost>(this, [](Container& p) { return p.AsHost(); });
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(std::string name) : Control(ControlKind::PictureBox, std::move(name)) {}

// The controls inside the box are not copied, so the clone starts without children.
std::unique_ptr<Control> PictureBox::CloneHidden() const {
    auto p = std::make_unique<PictureBox>(Name());
    CopyPropertiesTo(*p);
    p->picture_ = picture_;
    p->autoSize_ = autoSize_;
    p->borderStyle_ = borderStyle_;
    p->SetScaleMode(GetScaleMode());
    return p;
}

void PictureBox::SetPicture(Picture p) {
    picture_ = std::move(p);
    if (autoSize_ && !picture_.Empty() && Parent()) {
        // Width and height are in the parent's units, not the box's own: 100 pixels in a container
        // measured in twips become 1500. Without a parent the unit is unknown and the size stays.
        float u = Parent()->UnitsPerPixel();
        SetWidth(picture_.WidthPx() * u);
        SetHeight(picture_.HeightPx() * u);
    }
    Touch();
}

// ---------------------------------------------------------------- Image

Image::Image(std::string name) : Control(ControlKind::Image, std::move(name)) {}

std::unique_ptr<Control> Image::CloneHidden() const {
    auto p = std::make_unique<Image>(Name());
    CopyPropertiesTo(*p);
    p->picture_ = picture_;
    p->stretch_ = stretch_;
    return p;
}

void Image::SetPicture(Picture p) {
    picture_ = std::move(p);
    if (!stretch_ && !picture_.Empty()) {
        // Unlike a picture box, an image without a parent is still sized, at one unit per pixel.
        // An empty picture leaves the size as it was.
        float u = Parent() ? Parent()->UnitsPerPixel() : 1.0f;
        SetWidth(picture_.WidthPx() * u);
        SetHeight(picture_.HeightPx() * u);
    }
    Touch();
}

void Image::SetStretch(bool v) {
    // The size is left alone here; with Stretch off it is fitted at the next SetPicture.
    stretch_ = v;
    Touch();
}

// ---------------------------------------------------------------- Label

Label::Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}

std::unique_ptr<Control> Label::CloneHidden() const {
    auto p = std::make_unique<Label>(Name());
    CopyPropertiesTo(*p);
    p->caption_ = caption_;
    p->alignment_ = alignment_;
    p->backStyle_ = backStyle_;
    p->wordWrap_ = wordWrap_;
    return p;
}

void Label::SetCaption(std::string c) {
    if (caption_ == c) return;
    caption_ = std::move(c);
    Touch();
}
void Label::SetAlignment(int a) {
    alignment_ = a;
    Touch();
}
void Label::SetBackStyle(int s) {
    backStyle_ = s;
    Touch();
}
void Label::SetWordWrap(bool w) {
    wordWrap_ = w;
    Touch();
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(std::string name) : Control(ControlKind::ListBox, std::move(name)) {}

// Leader and followers hold raw pointers to each other, so both directions are undone here. Lists
// that followed this one become their own leaders and show rows from their own topIndex_ again.
ListBox::~ListBox() {
    if (leader_) std::erase(leader_->followers_, this);
    for (ListBox* f : followers_)
        f->leader_ = nullptr;
}

// Items, selection and scroll group are not copied: the new list is empty and follows none.
std::unique_ptr<Control> ListBox::CloneHidden() const {
    auto p = std::make_unique<ListBox>(Name());
    CopyPropertiesTo(*p);
    return p;
}

void ListBox::AddItem(std::string item) {
    items_.push_back(std::move(item));
    Touch();
}

void ListBox::AddItem(std::string item, int index) {
    // An index equal to ListCount is allowed and appends.
    if (index < 0 || index > ListCount()) {
        throw RuntimeError(RuntimeError::kInvalidCall, Name() + ": AddItem index");
    }
    items_.insert(items_.begin() + index, std::move(item));
    // Keeps the same item selected: with item 2 selected, an insert at 1 moves the selection to 3.
    // No selection, -1, is below any valid index and stays.
    if (listIndex_ >= index) ++listIndex_;
    Touch();
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) {
        throw RuntimeError(RuntimeError::kInvalidCall, Name() + ": RemoveItem index");
    }
    items_.erase(items_.begin() + index);
    // Removing the selected item clears the selection without a Click; removing one before it
    // moves the index down, from 3 to 2 for example.
    if (listIndex_ == index) {
        listIndex_ = -1;
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    // This list may have been the longest of its group, so the leader's top index is checked, not
    // this list's own.
    ScrollLeader().KeepTopInRows();
    Touch();
}

void ListBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    ScrollLeader().KeepTopInRows();
    Touch();
}

const std::string& ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) {
        // Static because a reference is returned and has to outlive the call. Negative indexes end
        // here too.
        static const std::string kEmpty;  // reading past the end gives an empty item
        return kEmpty;
    }
    return items_[index];
}

void ListBox::SetList(int index, std::string text) {
    if (index < 0 || index >= ListCount()) {
        throw RuntimeError(RuntimeError::kInvalidCall, Name() + ": List index");
    }
    items_[index] = std::move(text);
    Touch();
}

void ListBox::SetListIndex(int i) {
    if (i < -1 || i >= ListCount()) {
        throw RuntimeError(380, Name() + ": ListIndex");
    }
    // Choosing the row already selected raises no Click; any other change does, including one to
    // -1, and also when the program makes it.
    if (listIndex_ == i) return;
    listIndex_ = i;
    Touch();
    if (Events().Click) Events().Click(Index());
}

int ListBox::TopIndex() const {
    return ScrollLeader().topIndex_;
}

void ListBox::SetTopIndex(int i) {
    // The limit is the group's row count: in a group of lists with 3 and 10 rows, either accepts
    // 9. With no rows at all, 0 is the one valid value.
    const int rows = ScrollRows();
    if (i < 0 || (rows > 0 && i >= rows) || (rows == 0 && i != 0)) {
        throw RuntimeError(380, Name() + ": TopIndex");
    }
    ScrollLeader().topIndex_ = i;
    TouchGroup();
}

void ListBox::FollowTopIndexOf(ListBox& leader) {
    // Following a follower means following its leader, so groups stay one level deep. The test
    // below thus also catches a list about to follow itself through another.
    ListBox& to = leader.ScrollLeader();
    if (&to == this || !followers_.empty()) {
        throw RuntimeError(RuntimeError::kInvalidCall, Name() + ": follows " + leader.Name());
    }
    // Leaving the old group first also keeps this list from being entered twice when it follows
    // the same leader again.
    if (leader_) std::erase(leader_->followers_, this);
    leader_ = &to;
    to.followers_.push_back(this);
    to.KeepTopInRows();
    TouchGroup();
}

int ListBox::ScrollRows() const {
    const ListBox& lead = ScrollLeader();
    int rows = lead.ListCount();
    for (const ListBox* f : lead.followers_)
        rows = std::max(rows, f->ListCount());
    return rows;
}

void ListBox::KeepTopInRows() {
    // Works on the leader's own topIndex_, so it has to be called on the leader. Five rows allow
    // at most 4, and an empty group 0.
    const int last = std::max(0, ScrollRows() - 1);
    if (topIndex_ <= last) return;
    topIndex_ = last;
    TouchGroup();
}

void ListBox::TouchGroup() const {
    const ListBox& lead = ScrollLeader();
    lead.Touch();
    for (const ListBox* f : lead.followers_)
        f->Touch();
}

// ---------------------------------------------------------------- TextBox

TextBox::TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}

std::unique_ptr<Control> TextBox::CloneHidden() const {
    auto p = std::make_unique<TextBox>(Name());
    CopyPropertiesTo(*p);
    p->text_ = text_;
    p->maxLength_ = maxLength_;
    p->locked_ = locked_;
    p->multiLine_ = multiLine_;
    return p;
}

void TextBox::SetText(std::string t) {
    // The limit counts characters, not bytes, and 0 means no limit. The text is cut before the
    // comparison, so one that is equal after cutting raises no Change.
    if (maxLength_ > 0 && CharCount(t) > static_cast<size_t>(maxLength_)) {
        t = LeftChars(t, maxLength_);
    }
    if (text_ == t) return;
    text_ = std::move(t);
    selStart_ = static_cast<int>(CharCount(text_));
    Touch();
    // Raised last, with the text stored and the caret at its end, so the handler sees the final
    // state and may set the text again.
    if (Events().Change) Events().Change(Index());
}

void TextBox::SetSelStart(int v) {
    selStart_ = std::clamp(v, 0, static_cast<int>(CharCount(text_)));
    Touch();
}

// Applies neither the length limit nor the lock; TypeText has dealt with both. The caret is in
// place before Change is raised.
void TextBox::Edit(std::string t, int caret) {
    if (text_ == t) return;
    text_ = std::move(t);
    selStart_ = caret;
    Touch();
    if (Events().Change) Events().Change(Index());
}

void TextBox::TypeText(const std::string& utf8) {
    for (const std::string& ch : SplitChars(utf8)) {
        int code = CharCode(ch);
        int key = code;
        FireKeyPress(key);
        // A locked box still raises KeyPress; just the edit is skipped.
        if (key == 0 || locked_) continue;
        // Measured anew for every character, because the KeyPress and Change handlers may have
        // altered the text or the caret.
        const int length = static_cast<int>(CharCount(text_));
        const int at = std::clamp(selStart_, 0, length);
        if (key == 8) {  // backspace
            // With "abc" and the caret at 2, this joins "a" and "c" and puts the caret at 1. At
            // the start of the text there is nothing to delete.
            if (at > 0) Edit(LeftChars(text_, at - 1) + MidChars(text_, at), at - 1);
            continue;
        }
        // Tests the code after the handler, so a key turned into Return is dropped in a
        // single-line box as well.
        if (key == 13 && !multiLine_) continue;
        // A character the handler left alone goes in as it was typed; a replaced code is turned
        // back into a character.
        std::string add = key == code ? ch : CharFromCode(key);
        // Comes after the backspace case, so a full box can still be shortened.
        if (maxLength_ > 0 && length >= maxLength_) continue;
        Edit(LeftChars(text_, at) + add + MidChars(text_, at), at + 1);
    }
}

void TextBox::MoveCaret(int keyCode) {
    constexpr int kEnd = 35, kHome = 36, kLeft = 37, kRight = 39;
    const int length = static_cast<int>(CharCount(text_));
    int at = std::clamp(selStart_, 0, length);
    switch (keyCode) {
        case kLeft:
            at = std::max(at - 1, 0);
            break;
        case kRight:
            at = std::min(at + 1, length);
            break;
        case kHome:
            at = 0;
            break;
        case kEnd:
            at = length;
            break;
        default:
            return;
    }
    // A key that cannot move the caret further, such as Left at the start, asks for no redraw.
    if (at != selStart_) SetSelStart(at);
}

}  // namespace plat
