/*
 * Edits one line of UTF-8 text for whichever field holds the shared focus, and mirrors it into a
 * text, a placeholder and a caret bar. Each frame the focused field first looks for a press
 * outside itself, then inserts typed text, then applies the editing keys. Content set from code
 * passes through the filter, and changes end in Show, which refreshes the visuals before listeners
 * hear of them. The caret is a byte offset, so the code that moves it steps over whole characters.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// The field being edited, if any: one at a time, so the system's text input has one owner.
Ref<InputField>& Focus() {
    // A Ref rather than a plain pointer; IsFocused, ActivateInputField and Unfocus all go through
    // this one slot.
    static Ref<InputField> focused;
    return focused;
}

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the UTF-8 sequence starting at s[i] (1 for a stray byte).
size_t SequenceLength(const std::string& s, size_t i) {
    // Counts the continuation bytes that follow instead of decoding the lead byte, so it cannot
    // run past the end of the string.
    size_t n = 1;
    while (i + n < s.size() && IsContinuation(static_cast<unsigned char>(s[i + n]))) ++n;
    return n;
}

size_t PreviousBoundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    // Steps back one byte, then on over continuation bytes to the lead byte: in "aé" (3 bytes), 3
    // goes to 1.
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

}  // namespace

bool InputField::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetGameObject());
}

bool InputField::IsFocused() const { return Focus().Get() == this; }

// Walks whole characters and copies the ones that pass. In an integer field "a-12-3" becomes
// "-123": the first minus arrives while the output is still empty, the second does not.
std::string InputField::Filter(const std::string& text) const {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        bool keep = true;
        if (n == 1 && (c < 0x20 || c == 0x7F || c >= 0x80)) keep = false;  // control or broken bytes
        if (contentType_ == ContentType::IntegerNumber)
            keep = n == 1 && ((c >= '0' && c <= '9') || (c == '-' && out.empty()));
        // The limit counts kept characters only, so rejected ones use up no room.
        if (keep && characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        if (keep) {
            out.append(text, i, n);
            ++count;
        }
        i += n;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Filter(text);
    // The new text may be shorter, or have a multi-byte character where the caret stood, so the
    // caret is clamped and then moved back to a boundary.
    if (caret_ > text_.size()) caret_ = text_.size();
    while (caret_ > 0 && caret_ < text_.size() && IsContinuation(static_cast<unsigned char>(text_[caret_]))) --caret_;
    Show();
}

void InputField::SetText(std::string text) {
    // Compared after filtering, so input that filters down to the old content raises nothing.
    const std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != before) onValueChanged_.Raise(text_);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    // Runs the present content through the new rule; listeners hear of it only if something was
    // dropped.
    SetText(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    SetText(text_);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Show();
}

void InputField::SetCaretPosition(size_t bytes) {
    caret_ = bytes > text_.size() ? text_.size() : bytes;
    while (caret_ > 0 && caret_ < text_.size() && IsContinuation(static_cast<unsigned char>(text_[caret_]))) --caret_;
    focusTime_ = Time::UnscaledTime();  // the caret shows at once where it moved
}

bool InputField::IsCaretVisible() const {
    if (!IsFocused()) return false;
    // With a period of 1 second the caret shows for the first half: 2.3 seconds after the last
    // reset t is 0.3 and it is on, at 2.7 it is off.
    const double t = std::fmod(Time::UnscaledTime() - focusTime_, static_cast<double>(kBlinkPeriod));
    return t < kBlinkPeriod / 2;
}

void InputField::ActivateInputField() {
    if (IsFocused() || !IsActiveAndEnabled()) return;
    // The other field must finish before the focus moves. Once it lost the slot it would return
    // early without raising onEndEdit, and its switching text input off has to come before this
    // field switches it on.
    if (InputField* other = Focus().Get(); other && other != this) other->DeactivateInputField();
    Focus() = this;
    Input::SetTextInputActive(true);
    caret_ = text_.size();
    focusTime_ = Time::UnscaledTime();
    Show();
}

void InputField::Unfocus() {
    // Deactivating or destroying a field that is not focused also comes here; without this check
    // it would turn off text input for the field that is.
    if (!IsFocused()) return;
    // Cleared before Show, so PlaceCaret finds the field unfocused and hides the bar.
    Focus().Reset();
    Input::SetTextInputActive(false);
    Show();
}

void InputField::DeactivateInputField() {
    if (!IsFocused()) return;
    // The focus is gone before listeners run, so they see a field that is no longer being edited.
    Unfocus();
    onEndEdit_.Raise(text_);
}

void InputField::OnPointerClick(const PointerEvent& e) {
    if (e.button == 0 && IsInteractable()) ActivateInputField();
}

void InputField::OnDeactivated() { Unfocus(); }

void InputField::OnDestroyed() { Unfocus(); }

bool InputField::PressedElsewhere() const {
    World& world = GetGameObject()->GetWorld();
    const auto outside = [&](Vec2 at) {
        GameObject* hit = UiSystem::HitTest(world, at);
        // Hitting nothing counts as outside; hitting the field's own object or anything below it,
        // such as its text, does not.
        return !hit || (hit != GetGameObject() && !hit->IsChildOf(GetGameObject()));
    };
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && outside(t.position)) return true;
    }
    for (int b = 1; b < Input::kMouseButtons; ++b)
        if (Input::GetMouseButtonDown(b) && outside(Input::MousePosition())) return true;
    return false;
}

void InputField::Insert(const std::string& typed) {
    // One character at a time at the caret, each checked against what is there: the limit leaves
    // the rest of the content alone, and a minus goes only in front.
    const std::string before = text_;
    for (size_t i = 0; i < typed.size();) {
        const size_t n = SequenceLength(typed, i);
        const std::string one = typed.substr(i, n);
        i += n;
        // Filtered on its own, so control characters and, in integer fields, letters drop out
        // before place or room is considered.
        if (Filter(one).empty()) continue;
        if (contentType_ == ContentType::IntegerNumber && one == "-" && (caret_ != 0 || text_.starts_with('-')))
            continue;
        if (characterLimit_ > 0 && Filter(text_ + one).size() <= text_.size()) continue;  // full
        text_.insert(caret_, one);
        // Advances by bytes, which leaves the caret just behind the inserted character.
        caret_ += n;
    }
    // One notice for the whole batch, however many characters were typed this frame.
    if (text_ != before) Changed();
}

void InputField::Changed() {
    // Restarts the blink, so the caret stays visible while the content is being edited.
    focusTime_ = Time::UnscaledTime();
    Show();
    onValueChanged_.Raise(text_);
}

void InputField::Update() {
    if (!IsFocused()) {
        PlaceCaret();
        return;
    }
    // Checked before any input is read, so text arriving in the same frame as the outside press is
    // not inserted.
    if (PressedElsewhere()) {
        DeactivateInputField();
        return;
    }
    if (!Input::InputString().empty()) Insert(Input::InputString());
    if (Input::GetKeyDown(Key::Backspace) && caret_ > 0) {
        const size_t from = PreviousBoundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        // A minus left in front of nothing is fine; one that is no longer first is not.
        if (contentType_ == ContentType::IntegerNumber) text_ = Filter(text_);
        Changed();
    }
    if (Input::GetKeyDown(Key::Delete) && caret_ < text_.size()) {
        // The caret stays put; what followed the erased character moves up to it.
        text_.erase(caret_, SequenceLength(text_, caret_));
        Changed();
    }
    if (Input::GetKeyDown(Key::Left)) SetCaretPosition(PreviousBoundary(text_, caret_));
    if (Input::GetKeyDown(Key::Right) && caret_ < text_.size()) SetCaretPosition(caret_ + SequenceLength(text_, caret_));
    if (Input::GetKeyDown(Key::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(Key::End)) SetCaretPosition(text_.size());
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    PlaceCaret();
}

void InputField::Show() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
    PlaceCaret();
}

// A thin bar after the character before the caret, in the text's rect.
void InputField::PlaceCaret() {
    Image* caret = caretImage_.Get();
    const Text* text = textComponent_.Get();
    if (!text) return;
    // The bar is made the first time a focused field needs it, as a child of the text's object, so
    // its position is relative to the text's rect.
    if (!caret) {
        if (!IsFocused()) return;
        GameObject* o = GetGameObject()->GetWorld().CreateObject("Caret", text->GetGameObject());
        o->AddComponent<RectTransform>();
        caret = o->AddComponent<Image>();
        caret->SetRaycastTarget(false);
        caretImage_ = caret;
    }
    const bool visible = IsCaretVisible();
    caret->SetEnabled(visible);
    if (!visible) return;
    caret->SetColor(text->GetColor());
    const RectTransform* area = text->GetComponent<RectTransform>();
    RectTransform* bar = caret->GetComponent<RectTransform>();
    if (!area || !bar) return;
    const UiRect r = area->Rect();
    const TextStyle style = text->Style();
    // Measuring is skipped while content and caret are the same, as on frames where only the blink
    // advances.
    if (!measured_ || measuredText_ != text_ || measuredCaret_ != caret_) {
        const float full = PreferredTextSize(text_, style, {0, 0}).x;
        const float before = PreferredTextSize(std::string_view(text_).substr(0, caret_), style, {0, 0}).x;
        const int column = static_cast<int>(text->Alignment()) % 3;
        // The column (0, 1 or 2) puts none, half or all of the free width in front of the text. In
        // a rect 200 wide, with text 80 wide, 30 of it before the caret, and column 1: 120 * 0.5 +
        // 30 = 90.
        caretX_ = (r.width - full) * 0.5f * static_cast<float>(column) + before;
        measuredText_ = text_, measuredCaret_ = caret_, measured_ = true;
    }
    const float x = r.x + caretX_;
    const float h = static_cast<float>(style.size) * 1.2f;
    // Anchored to the text rect's centre, so the bar follows any pivot the text has.
    bar->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bar->SetPivot({0.5f, 0.5f});
    bar->SetSizeDelta({kCaretWidth, h});
    // The anchors sit at the centre, so the offset is taken from there: with r.x at -100 and
    // caretX_ at 90, x is -10 and the centre 0, giving -10.
    bar->SetAnchoredPosition({x - r.Center().x, 0});
}

}  // namespace engine::ui
