#pragma once
// A one-line text field. A left click focuses it (while interactable, like a button); while
// focused it takes the text the system composes from typing, with a caret where it goes,
// Backspace and Delete around the caret, Left, Right, Home and End to move it, and Return to end
// the editing. A press anywhere else ends the editing too. The system composes text only while a
// field is focused.
//
// The content is shown by a Text (usually a child); an optional placeholder graphic shows while
// the content is empty. Integer fields take digits and a leading minus only; a character limit
// (in characters, not bytes; 0 for none) holds for typing and for SetText alike.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;
class Image;
class Text;

class InputField : public Component, public PointerHandler {
public:
    enum class ContentType { Standard, IntegerNumber };

    static constexpr float kCaretWidth = 3;
    static constexpr float kBlinkPeriod = 1.0f;  // seconds per on-and-off

    // Every change of the content by typing or SetText.
    Notice<const std::string&>& OnValueChanged() { return onValueChanged_; }
    // The editing ended (Return, a press elsewhere, or DeactivateInputField), with the content.
    Notice<const std::string&>& OnEndEdit() { return onEndEdit_; }

    const std::string& GetText() const { return text_; }
    // Filtered by the content type and cut to the limit; raises onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    void SetTextComponent(Text* text);
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool IsInteractable() const;

    bool IsFocused() const;
    // Focuses the field (ending any other field's editing first), the caret at the end.
    void ActivateInputField();
    // Ends the editing, raising onEndEdit; nothing when not focused.
    void DeactivateInputField();

    // Byte offset of the caret in the content, always on a character boundary.
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t bytes);
    // Whether the caret is drawn this frame (focused, in the blink's on half).
    bool IsCaretVisible() const;

    void OnPointerClick(const PointerEvent& e) override;

protected:
    void Update() override;
    // Loses the focus quietly: an object switched off is not an edit the player ended.
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // Keeps what the content type allows, up to the limit.
    std::string Filter(const std::string& text) const;
    void Insert(const std::string& typed);
    void Changed();
    void Show();
    void PlaceCaret();
    void Unfocus();
    bool PressedElsewhere() const;

    std::string text_;
    size_t caret_ = 0;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool interactable_ = true;
    double focusTime_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Image> caretImage_;
    // The caret's x for the content and caret it was measured for, so it is measured once.
    std::string measuredText_;
    size_t measuredCaret_ = 0;
    float caretX_ = 0;
    bool measured_ = false;
    Notice<const std::string&> onValueChanged_;
    Notice<const std::string&> onEndEdit_;
};

}  // namespace engine::ui
