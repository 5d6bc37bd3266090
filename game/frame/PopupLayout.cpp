#include "game/frame/PopupLayout.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ButtonAnimator.h"
#include "game/frame/PlaySound.h"
#include "game/frame/PopupAnimator.h"

namespace Vorrendal {

namespace {

constexpr const char* kCaptionName = "Text";

engine::ui::RectTransform* Place(engine::GameObject* object, engine::Vec2 position, engine::Vec2 size) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

}  // namespace

engine::GameObject* PopupLayout::MakeRoot(const std::string& name) {
    engine::GameObject* root = engine::World::Current().CreateObject(name);
    auto* rect = root->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    PopupAnimator::AddTo(root);
    return root;
}

engine::GameObject* PopupLayout::MakeFrame(engine::GameObject* parent, engine::Vec2 size) {
    engine::GameObject* frame = engine::World::Current().CreateObject("Frame", parent);
    Place(frame, {0, 0}, size);
    auto* image = frame->AddComponent<engine::ui::Image>();
    image->SetSprite(kFrameSprite);
    image->SetType(engine::ui::ImageType::Sliced);
    return frame;
}

engine::ui::Text* PopupLayout::MakeLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                         int fontSize, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                         engine::ui::TextAnchor anchor) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    Place(object, position, size);
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(anchor);
    label->SetWrap(true);
    return label;
}

engine::ui::Image* PopupLayout::MakePicture(engine::GameObject* parent, const std::string& name,
                                            const std::string& sprite, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    Place(object, position, size);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

AnimatedButton* PopupLayout::MakeButton(engine::GameObject* parent, const std::string& name,
                                        const std::string& caption, const std::string& sprite,
                                        engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    Place(object, position, size);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetType(engine::ui::ImageType::Sliced);
    ButtonAnimator::AddTo(object);
    auto* button = object->AddComponent<AnimatedButton>();
    auto* sound = object->AddComponent<PlaySound>();
    button->onClickPreAnimation.Add([sound = engine::Ref<PlaySound>(sound)] {
        if (sound) sound->Play(kButtonSound);
    });
    auto* label = MakeLabel(object, kCaptionName, caption, static_cast<int>(size.y * 0.42f), {0, 0}, size,
                            engine::Color::White());
    label->SetWrap(false);
    return button;
}

engine::ui::Text* PopupLayout::CaptionOf(const AnimatedButton* button) {
    if (!button) return nullptr;
    engine::GameObject* caption = button->GetGameObject()->Find(kCaptionName);
    return caption ? caption->GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace Vorrendal
