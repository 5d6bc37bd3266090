#pragma once
// A sprite drawn over its rect transform's rect on a canvas: tinted, simple (stretched), sliced
// (borders kept at their pixel size, one canvas unit per sprite pixel) or filled (cut off along
// one axis by the fill amount). A raycast target takes pointer hits, even where it is clear.

#include <string>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic, public AlphaTarget {
public:
    Image() : Graphic(true) {}

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // The colour's alpha, for the animator's graphic-alpha tracks.
    Kind AlphaKind() const override { return Kind::Graphic; }
    float Alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // Filled images: left to right or bottom to top, the amount clamped to 0..1.
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void EmitUi(QuadSink& sink, float alpha) const override;

private:
    std::string sprite_ = "white";
    Color color_ = Color::White();
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
};

// Fades and gates a whole branch: alpha multiplies down through nested groups, a group that is
// not interactable turns off every widget under it, and one that does not block raycasts lets
// pointers pass through everything under it.
class CanvasGroup : public Component, public AlphaTarget {
public:
    Kind AlphaKind() const override { return Kind::Group; }
    float Alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

    // Every enabled group from the object up: interactable unless one of them says no.
    static bool InteractableAt(const GameObject* o);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine::ui
