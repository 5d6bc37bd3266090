#pragma once
// The one kit every screen, scene and popup builder makes its objects with, so every dialog shares
// one look: plain and placed objects, stretched roots and canvases, pictures, a full-screen popup
// root, a centred sliced frame, labels and the game's buttons.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class AnimatedButton;

class PopupLayout {
public:
    PopupLayout() = delete;

    static constexpr engine::Color kMessageColor{0.36f, 0.22f, 0.14f, 1};
    static constexpr const char* kFrameSprite = "ui/panel";
    static constexpr const char* kButtonSound = "Button";

    // An object in the current world, under `parent` when one is given.
    static engine::GameObject* MakeObject(const char* name, engine::GameObject* parent = nullptr);
    // A rect on `object` with the given anchors, size, anchored position and pivot.
    static engine::ui::RectTransform* Place(engine::GameObject* object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                            engine::Vec2 size, engine::Vec2 at, engine::Vec2 pivot = {0.5f, 0.5f});
    // A rect centred in its parent, `position` off its centre.
    static engine::ui::RectTransform* PlaceCentred(engine::GameObject* object, engine::Vec2 position,
                                                   engine::Vec2 size);
    // A rect stretched over the whole of its parent.
    static engine::ui::RectTransform* Stretch(engine::GameObject* object);
    // A centred child, placed as PlaceCentred.
    static engine::GameObject* MakeNode(engine::GameObject* parent, const char* name, engine::Vec2 position,
                                        engine::Vec2 size);
    // A stretched canvas at sorting order `order`, scaled to the reference screen.
    static engine::ui::Canvas* MakeCanvas(engine::GameObject* object, int order);
    // An image of `sprite` on `object`; `hit` makes it take touches.
    static engine::ui::Image* AddPicture(engine::GameObject* object, const char* sprite, bool hit = false);
    // A sliced image that takes no touches, so a panel's corners keep the size they are painted
    // at however large the panel.
    static engine::ui::Image* AddBackdrop(engine::GameObject* object, const char* sprite = kFrameSprite);

    // A root stretched over the whole canvas, with the popup controller's animator.
    static engine::GameObject* MakeRoot(const std::string& name);
    // The centred frame the dialog's content sits on.
    static engine::GameObject* MakeFrame(engine::GameObject* parent, engine::Vec2 size);
    static engine::ui::Text* MakeLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                       int fontSize, engine::Vec2 position, engine::Vec2 size,
                                       engine::Color color = kMessageColor,
                                       engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
    // A picture that only shows: touches on it go through to what lies below.
    static engine::ui::Image* MakePicture(engine::GameObject* parent, const std::string& name,
                                          const std::string& sprite, engine::Vec2 position, engine::Vec2 size);
    // A button on `sprite` with a centred white caption; it plays "Button" when pressed.
    static AnimatedButton* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                      const std::string& sprite, engine::Vec2 position, engine::Vec2 size);
    // The caption MakeButton gave the button.
    static engine::ui::Text* CaptionOf(const AnimatedButton* button);
};

}  // namespace Vorrendal
