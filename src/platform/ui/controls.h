#pragma once
// The control model: forms holding picture boxes, images, labels, list boxes, text boxes and
// custom controls, with positions in their container's units, visibility, z-order, fonts,
// colours, focus and events. It is the same model whether it is drawn (the presenter) or not
// (headless tests).
//
// Units: a form measures its own size in twips (15 per pixel) and its children in its scale
// mode; a picture box measures its children in its own scale mode (pixels for the table).
// Values are stored as set (floats); conversion happens only when drawing and hit-testing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/ui/picture.h"

namespace plat {

class App;
class Container;
class Control;
class Form;

// What a control asks of the top-level window that holds it: a redraw, the focus, the keyboard,
// whether the window shows its controls. The form answers; controls know no more of it.
class ControlHost {
  public:
    // Something the window shows has changed.
    virtual void ControlChanged() = 0;
    virtual Control* FocusedControl() const = 0;
    virtual void FocusControl(Control* c) = 0;
    // The window takes the keyboard (becomes the program's active window) where it can; false
    // when it cannot.
    virtual bool Activate() = 0;
    // Shown and not minimised.
    virtual bool ShowsControls() const = 0;
    virtual bool LoadedHost() const = 0;

  protected:
    ~ControlHost() = default;
};

// Colour as the system stores it: 0x00BBGGRR.
using OleColor = uint32_t;
constexpr OleColor Rgb(int r, int g, int b) {
    return static_cast<OleColor>((r & 255) | ((g & 255) << 8) | ((b & 255) << 16));
}
constexpr int kTwipsPerPixel = 15;

enum class ScaleMode { Twips, Pixels };

struct Font {
    std::string name = "宋体";
    float size = 9.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int charset = 134;
    // SimSun's look, on which texts that line columns up with blanks rely: Latin letters, digits
    // and blanks half as wide as a Chinese character, lines as high as the type.
    bool fixedPitch = false;
    bool operator==(const Font&) const = default;
};

enum class ControlKind { PictureBox, Image, Label, ListBox, TextBox, Browser, Custom };

// Mouse buttons and shift state as the events report them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;

// Events of a control, shared by all members of a control array; each handler receives the
// member's index (-1 for a control that is not in an array).
struct ControlEvents {
    std::function<void(int index)> Click;
    std::function<void(int index)> DblClick;
    std::function<void(int index)> GotFocus;
    std::function<void(int index)> LostFocus;
    std::function<void(int index)> Change;
    std::function<void(int index, int button, int shift, float x, float y)> MouseDown;
    std::function<void(int index, int button, int shift, float x, float y)> MouseMove;
    std::function<void(int index, int button, int shift, float x, float y)> MouseUp;
    std::function<void(int index, int& keyCode, int shift)> KeyDown;
    std::function<void(int index, int& keyCode, int shift)> KeyUp;
    std::function<void(int index, int& keyAscii)> KeyPress;
};

class Control {
  public:
    Control(ControlKind kind, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // A hidden copy of this control's properties (not its children, not its events), used when
    // a control array loads a new member.
    virtual std::unique_ptr<Control> CloneHidden() const = 0;

    ControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }

    // Placement, in the container's units.
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float v);
    void SetTop(float v);
    virtual void SetWidth(float v);
    virtual void SetHeight(float v);
    void Move(float left, float top);
    void Move(float left, float top, float width, float height);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    void ZOrder(int position = 0);
    // Puts the control just in front of a sibling, behind every control that was in front of
    // that sibling; nothing when the two have not the same parent.
    void ZOrderOver(const Control& below);

    const Font& GetFont() const { return font_; }
    Font& MutableFont();
    void SetFont(const Font& f);
    void SetFontSize(float size);
    void SetFontBold(bool bold);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor c);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor c);

    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string t) { toolTip_ = std::move(t); }
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int p) { mousePointer_ = p; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    // Focus. Fails with a run-time error when the control, or its form, cannot take it. A form
    // that does not hold the keyboard takes it first.
    void SetFocus();
    bool HasFocus() const;

    ControlEvents& Events() { return *events_; }
    const ControlEvents& Events() const { return *events_; }

    Container* Parent() const { return parent_; }
    Form* OwnerForm() const;
    ControlHost* OwnerHost() const;
    // Whether this control and every container up to the form are visible.
    bool VisibleOnScreen() const;
    // Whether the control reacts to the mouse when it is under the pointer.
    virtual bool TakesMouse() const { return true; }
    // Windowed controls (picture boxes, lists, text boxes, browsers, custom controls) draw above
    // the light ones (images and labels) of the same container.
    virtual bool Windowed() const { return true; }
    virtual bool CanFocus() const { return Windowed(); }
    // Whether a click gives the control the focus: it takes keyboard input. Text and list boxes
    // do; another windowed control (a picture box, a video display, a browser) only when it
    // answers keys through its key events. A click on anything else (a panel, a picture, a
    // label) leaves the keyboard where it was.
    virtual bool TakesKeyboard() const;
    // A custom control that draws itself hands the presenter its surface (its own size in
    // pixels); nullptr draws nothing.
    virtual const Bitmap* CustomSurface() const { return nullptr; }

    // Event entry points, used by the presenter and by tests that click and type.
    void FireClick();
    void FireDblClick();
    void FireMouseDown(int button, int shift, float x, float y);
    void FireMouseMove(int button, int shift, float x, float y);
    void FireMouseUp(int button, int shift, float x, float y);
    void FireKeyDown(int& keyCode, int shift);
    void FireKeyUp(int& keyCode, int shift);
    void FireKeyPress(int& keyAscii);

    // Marks the form as changed so that the presenter redraws it.
    void Touch() const;

  protected:
    void CopyPropertiesTo(Control& other) const;
    // Runs after Visible has changed, so that a custom control can start or stop its work.
    virtual void VisibleChanged() {}

  private:
    friend class Container;
    template <class T>
    friend class ControlArray;

    ControlKind kind_;
    std::string name_;
    int index_ = -1;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    Font font_;
    OleColor foreColor_ = 0x000000;
    OleColor backColor_ = 0xFFFFFF;
    std::string toolTip_;
    int mousePointer_ = 0;
    std::string tag_;
    Container* parent_ = nullptr;
    std::shared_ptr<ControlEvents> events_;
};

// A control that holds other controls: forms and picture boxes.
class Container {
  public:
    Container() = default;
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode m) { scaleMode_ = m; }
    float UnitsPerPixel() const { return scaleMode_ == ScaleMode::Twips ? 15.0f : 1.0f; }

    // Children back to front.
    const std::vector<Control*>& Children() const { return children_; }
    void Add(Control& child);
    void Remove(Control& child);
    void BringToFront(Control& child);
    void SendToBack(Control& child);
    void PlaceOver(Control& child, const Control& below);

    virtual Form* AsForm() { return nullptr; }
    virtual ControlHost* AsHost() { return nullptr; }
    virtual Control* AsControl() { return nullptr; }
    Form* FindForm();
    // The top-level window that holds this container, if any.
    ControlHost* FindHost();

  private:
    ScaleMode scaleMode_ = ScaleMode::Pixels;
    std::vector<Control*> children_;
};

// A picture box: a windowed container with a background colour and picture.
class PictureBox : public Control, public Container {
  public:
    explicit PictureBox(std::string name = "PictureBox");
    std::unique_ptr<Control> CloneHidden() const override;
    Control* AsControl() override { return this; }

    const Picture& GetPicture() const { return picture_; }
    void SetPicture(Picture p);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v) {
        borderStyle_ = v;
        Touch();
    }
    // Clears what was drawn on the box (its picture stays).
    void Cls() { Touch(); }

  private:
    Picture picture_;
    bool autoSize_ = false;
    int borderStyle_ = 0;
};

// An image: a light control showing a picture, stretched to its size or sizing itself to the
// picture.
class Image : public Control {
  public:
    explicit Image(std::string name = "Image");
    std::unique_ptr<Control> CloneHidden() const override;
    bool Windowed() const override { return false; }

    const Picture& GetPicture() const { return picture_; }
    // Without Stretch the image takes the picture's size (in its container's units).
    void SetPicture(Picture p);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);

  private:
    Picture picture_;
    bool stretch_ = false;
};

// A label: a light control showing a caption.
class Label : public Control {
  public:
    enum Align { LeftJustify = 0, RightJustify = 1, Center = 2 };
    explicit Label(std::string name = "Label");
    std::unique_ptr<Control> CloneHidden() const override;
    bool Windowed() const override { return false; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    // 0 transparent background, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int s);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool w);

  private:
    std::string caption_;
    int alignment_ = LeftJustify;
    int backStyle_ = 1;
    bool wordWrap_ = false;
};

// A list box of text items.
class ListBox : public Control {
  public:
    explicit ListBox(std::string name = "ListBox");
    ~ListBox() override;
    std::unique_ptr<Control> CloneHidden() const override;
    bool TakesKeyboard() const override { return true; }

    void AddItem(std::string item);
    void AddItem(std::string item, int index);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The item at index; a run-time error outside 0 .. ListCount - 1.
    const std::string& List(int index) const;
    void SetList(int index, std::string text);
    const std::vector<std::string>& Items() const { return items_; }
    // Selected item, -1 none.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int i);
    // The first row shown. Within the rows of the list's group (ScrollRows), so that a list
    // following a longer one may show rows past its own end.
    int TopIndex() const;
    void SetTopIndex(int i);

    // Lists side by side that read as one table scroll as one: this list shows its rows from
    // `leader`'s top index and no scroll bar of its own; the leader's bar spans the rows of
    // every list that follows it, and setting the top index of any of them scrolls them all. A
    // list that others follow follows none (a run-time error).
    void FollowTopIndexOf(ListBox& leader);
    bool Follows() const { return leader_ != nullptr; }
    // The list whose top index this list shows: the one it follows, or itself.
    ListBox& ScrollLeader() { return leader_ ? *leader_ : *this; }
    const ListBox& ScrollLeader() const { return leader_ ? *leader_ : *this; }
    // The rows the group scrolls through: the most any of its lists holds.
    int ScrollRows() const;

  private:
    // Keeps the group's top index within its rows once rows have gone.
    void KeepTopInRows();
    // Marks every list of the group as changed.
    void TouchGroup() const;

    std::vector<std::string> items_;
    int listIndex_ = -1;
    int topIndex_ = 0;  // the leader's is the group's
    ListBox* leader_ = nullptr;
    std::vector<ListBox*> followers_;
};

// A text box.
class TextBox : public Control {
  public:
    explicit TextBox(std::string name = "TextBox");
    std::unique_ptr<Control> CloneHidden() const override;
    bool TakesKeyboard() const override { return true; }

    const std::string& Text() const { return text_; }
    // Raises Change when the text differs.
    void SetText(std::string t);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }
    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v) {
        multiLine_ = v;
        Touch();
    }
    // The caret: the number of characters before it, 0 to the text's length.
    int SelStart() const { return selStart_; }
    void SetSelStart(int v);

    // Typing into the box: KeyPress first, then the character goes in at the caret unless the
    // handler set it to 0; Backspace deletes the character before the caret. Used by the
    // presenter and tests.
    void TypeText(const std::string& utf8);
    // A key that moves the caret (Left, Right, Home, End), after the box's KeyDown handlers had
    // their say; other keys do nothing here.
    void MoveCaret(int keyCode);
    static bool MovesCaret(int keyCode) { return keyCode >= 35 && keyCode <= 39 && keyCode != 38; }

  private:
    // Puts in the text with the caret at `caret`, then raises Change.
    void Edit(std::string t, int caret);

    std::string text_;
    int maxLength_ = 0;
    bool locked_ = false;
    bool multiLine_ = false;
    int selStart_ = 0;
};

// A control array. Member 0 is made with the array; Load(k) makes member k a hidden copy of
// member 0, Unload(k) removes a loaded member. Every index is range-checked; indexes are 16-bit,
// so none beyond 32767 is ever loaded.
template <class T>
class ControlArray {
  public:
    static constexpr int kMaxIndex = 32767;

    ControlArray(std::string name, Container& parent) : name_(std::move(name)), parent_(&parent) {
        events_ = std::make_shared<ControlEvents>();
    }
    // Creates member `index` directly (as a window definition would).
    T& Define(int index) {
        auto t = std::make_unique<T>(name_);
        Attach(*t, index);
        parent_->Add(*t);
        T& ref = *t;
        Place(index, std::move(t));
        return ref;
    }
    T& Define(int index, Container& parent) {
        auto t = std::make_unique<T>(name_);
        Attach(*t, index);
        parent.Add(*t);
        T& ref = *t;
        Place(index, std::move(t));
        return ref;
    }
    // Load a new member as a hidden copy of member 0, in member 0's container.
    T& Load(int index) {
        if (index < 0 || index > kMaxIndex) {
            throw RuntimeError(RuntimeError::kSubscriptOutOfRange, name_ + ": index");
        }
        if (Exists(index)) throw RuntimeError(360, name_ + ": object already loaded");
        T& first = (*this)[0];
        std::unique_ptr<Control> copy = first.CloneHidden();
        std::unique_ptr<T> t(static_cast<T*>(copy.release()));
        Attach(*t, index);
        Container* where = first.Parent() ? first.Parent() : parent_;
        where->Add(*t);
        T& ref = *t;
        Place(index, std::move(t));
        return ref;
    }
    void Unload(int index) {
        if (index == 0 || !Exists(index)) {
            throw RuntimeError(RuntimeError::kSubscriptOutOfRange, name_ + ": unload");
        }
        members_[index].reset();
    }
    bool Exists(int index) const {
        return index >= 0 && index < static_cast<int>(members_.size()) && members_[index];
    }
    T& operator[](int index) {
        if (!Exists(index)) {
            throw RuntimeError(RuntimeError::kSubscriptOutOfRange,
                               name_ + "(" + std::to_string(index) + ") does not exist");
        }
        return *members_[index];
    }
    const T& operator[](int index) const {
        return const_cast<ControlArray*>(this)->operator[](index);
    }
    int UBound() const {
        for (int i = static_cast<int>(members_.size()) - 1; i >= 0; --i) {
            if (members_[i]) return i;
        }
        return -1;
    }
    ControlEvents& Events() { return *events_; }
    const std::string& Name() const { return name_; }

    template <class F>
    void ForEach(F&& f) {
        for (auto& m : members_) {
            if (m) f(*m);
        }
    }

  private:
    void Attach(T& t, int index) {
        t.index_ = index;
        t.events_ = events_;
    }
    void Place(int index, std::unique_ptr<T> t) {
        if (index >= static_cast<int>(members_.size())) members_.resize(index + 1);
        members_[index] = std::move(t);
    }

    std::string name_;
    Container* parent_;
    std::shared_ptr<ControlEvents> events_;
    std::vector<std::unique_ptr<T>> members_;
};

}  // namespace plat
