/*
 * Builds UI objects from code in the current world: a GameObject is created under its parent, gets
 * its RectTransform through Place, and is then given the components that make it a frame, label,
 * picture or button. PlaceCentred and Stretch are the two presets over Place. MakeObject,
 * AddPicture and AddBackdrop do no placing and leave that to the caller. No state is kept between
 * calls; MakeButton and CaptionOf are tied together only by the name of the caption object.
 */
#include "game/frame/PopupLayout.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ButtonAnimator.h"
#include "game/frame/PlaySound.h"
#include "game/frame/PopupAnimator.h"

namespace Vorrendal {

namespace {

// Shared by MakeButton, which names the caption object, and CaptionOf, which looks it up; a
// different name on either side would make the lookup return null.
constexpr const char* kCaptionName = "Text";

}  // namespace

engine::GameObject* PopupLayout::MakeObject(const char* name, engine::GameObject* parent) {
    return engine::World::Current().CreateObject(name, parent);
}

engine::ui::RectTransform* PopupLayout::Place(engine::GameObject* object, engine::Vec2 anchorMin,
                                              engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 at,
                                              engine::Vec2 pivot) {
    // Adds a RectTransform rather than looking for one, so the builders here place each object
    // once.
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

engine::ui::RectTransform* PopupLayout::PlaceCentred(engine::GameObject* object, engine::Vec2 position,
                                                     engine::Vec2 size) {
    // Both anchors sit on the parent's middle, so `size` is the rect's full size whatever the
    // parent measures.
    return Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

engine::ui::RectTransform* PopupLayout::Stretch(engine::GameObject* object) {
    // The anchors span the parent from corner to corner and the zero size adds nothing to that
    // span, so the rect follows the parent when it is resized.
    return Place(object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

engine::GameObject* PopupLayout::MakeNode(engine::GameObject* parent, const char* name, engine::Vec2 position,
                                          engine::Vec2 size) {
    engine::GameObject* object = MakeObject(name, parent);
    PlaceCentred(object, position, size);
    return object;
}

engine::ui::Canvas* PopupLayout::MakeCanvas(engine::GameObject* object, int order) {
    // The canvas object gets its rect here, so pass one that has not been placed yet.
    Stretch(object);
    auto* canvas = object->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(order);
    object->AddComponent<engine::ui::CanvasScaler>();
    return canvas;
}

engine::ui::Image* PopupLayout::AddPicture(engine::GameObject* object, const char* sprite, bool hit) {
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(hit);
    return image;
}

engine::ui::Image* PopupLayout::AddBackdrop(engine::GameObject* object, const char* sprite) {
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetType(engine::ui::ImageType::Sliced);
    image->SetRaycastTarget(false);
    return image;
}

engine::GameObject* PopupLayout::MakeRoot(const std::string& name) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    Stretch(root);
    PopupAnimator::AddTo(root);
    return root;
}
engine::GameObject* PopupLayout::MakeFrame(engine::GameObject* parent, engine::Vec2 size) {
    engine::GameObject* frame = engine::World::Current().CreateObject("Frame", parent);
    PlaceCentred(frame, {0, 0}, size);
    auto* image = frame->AddComponent<engine::ui::Image>();
    image->SetSprite(kFrameSprite);
    // The raycast setting is left at the image's default here, whereas AddBackdrop turns it off.
    image->SetType(engine::ui::ImageType::Sliced);
    return frame;
}

engine::ui::Text* PopupLayout::MakeLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                         int fontSize, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                         engine::ui::TextAnchor anchor) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    PlaceCentred(object, position, size);
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(anchor);
    // Text longer than `size.x` breaks onto further lines; MakeButton turns this off again for
    // captions.
    label->SetWrap(true);
    return label;
}

engine::ui::Image* PopupLayout::MakePicture(engine::GameObject* parent, const std::string& name,
                                            const std::string& sprite, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    PlaceCentred(object, position, size);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

AnimatedButton* PopupLayout::MakeButton(engine::GameObject* parent, const std::string& name,
                                        const std::string& caption, const std::string& sprite,
                                        engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    PlaceCentred(object, position, size);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetType(engine::ui::ImageType::Sliced);
    ButtonAnimator::AddTo(object);
    auto* button = object->AddComponent<AnimatedButton>();
    auto* sound = object->AddComponent<PlaySound>();
    // The handler holds a Ref and tests it on each click, so it does nothing once the sound
    // component is gone. It hangs on the pre-animation event, leaving onClick free for the
    // caller's action.
    button->onClickPreAnimation.Add([sound = engine::Ref<PlaySound>(sound)] {
        if (sound) sound->Play(kButtonSound);
    });
    // The font size is 42% of the button's height, cut to a whole number: a height of 130 gives
    // 54.6, so 54. The label covers the whole button and is centred in it.
    auto* label = MakeLabel(object, kCaptionName, caption, static_cast<int>(size.y * 0.42f), {0, 0}, size,
                            engine::Color::White());
    // Keeps the caption on one line, so a long one is not broken to fit the button's width.
    label->SetWrap(false);
    return button;
}

engine::ui::Text* PopupLayout::CaptionOf(const AnimatedButton* button) {
    // Null comes back for a null button, for one without a child of the caption's name, and for a
    // child that has no Text, so callers test the result.
    if (!button) return nullptr;
    engine::GameObject* caption = button->GetGameObject()->Find(kCaptionName);
    return caption ? caption->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace Vorrendal
