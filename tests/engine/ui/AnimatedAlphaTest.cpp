// The animator's alpha tracks reach the UI's and the sprites' own components, so a popup's
// opening clip fades its canvas group and a clip can fade an image, a text or a sprite.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestRig.h"

namespace {

using engine::AnimationTrack;

TEST(AnimatedAlpha, GroupTracksFadeCanvasGroupsAndGraphicTracksFadeImagesTextsAndSprites) {
    testing_support::TestRig rig;
    engine::GameObject* root = rig.World().CreateObject("Popup");
    auto* group = root->AddComponent<engine::ui::CanvasGroup>();
    auto* image = root->AddComponent<engine::ui::Image>();
    engine::GameObject* label = rig.World().CreateObject("Label", root);
    auto* text = label->AddComponent<engine::ui::Text>();
    engine::GameObject* icon = rig.World().CreateObject("Icon", root);
    auto* sprite = icon->AddComponent<engine::SpriteRenderer>();

    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("Fade", 1.0f)
        .Track(AnimationTrack::GroupAlpha({{0, 1}, {1, 0}}))
        .Track(AnimationTrack::GraphicAlpha({{0, 0}, {1, 1}}))
        .Track(AnimationTrack::GraphicAlpha({{0, 1}, {1, 0.5f}}, "Label"))
        .Track(AnimationTrack::GraphicAlpha({{0, 1}, {1, 0.25f}}, "Icon"));
    rig.StepSeconds(0.5);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(image->Alpha(), 0.5f, 0.03f);
    EXPECT_NEAR(text->GetColor().a, 0.75f, 0.03f);
    EXPECT_NEAR(sprite->GetColor().a, 0.625f, 0.03f);
    rig.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(text->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.25f);
    // A group's alpha keeps to 0..1 whatever a track says; a colour's other channels stay.
    group->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
}

}  // namespace
