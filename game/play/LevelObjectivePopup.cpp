/*
 * Shows the first goal of a level for a fixed time and then closes itself. The builder at the end
 * makes the object tree with default texts and icon, and SetGoals replaces them with those of the
 * level. When the popup starts it raises the static notice and launches the routine that waits and
 * closes.
 */
#include "game/play/LevelObjectivePopup.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/LevelInfo.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/PopupLayout.h"
#include "game/play/LevelGoal.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("LevelObjectivePopup: ");

}  // namespace

engine::Notice<> LevelObjectivePopup::LevelObjectiveShown;

void LevelObjectivePopup::SetGoals(const std::shared_ptr<LevelInfo>& levelInfo) {
    // A null level, an empty goal list and a null first goal all end as a null pointer, so one
    // check below covers the three.
    const LevelGoal* goal = levelInfo && !levelInfo->Goals.empty() ? levelInfo->Goals[0].get() : nullptr;
    if (!goal) {
        // The content validator refuses a level without goals; keep the template's texts.
        kLog.Warning("a level without goals has no objective to show");
        return;
    }
    if (engine::ui::Text* text = txtObjectiveDescription.Get()) text->SetText(goal->objectiveDescription());
    if (engine::ui::Text* text = txtObjectiveHeader.Get()) text->SetText(goal->objectiveHeader());
    // The enum value is the index into spritesObjectives. A value past the end of the list leaves
    // the template's icon in place.
    const auto index = static_cast<size_t>(goal->GetLevelType());
    if (engine::ui::Image* icon = imageObjective.Get(); icon && index < spritesObjectives.size())
        icon->SetSprite(spritesObjectives[index]);
}

void LevelObjectivePopup::OnStarted() {
    Popup::OnStarted();
    // Raised before the routine is started, so listeners hear of the popup before its time begins
    // to run.
    LevelObjectiveShown.Raise();
    StartRoutine(AutoKill());
}

engine::Routine LevelObjectivePopup::AutoKill() {
    co_await engine::Seconds(AnimationConstants::popupDurationLevelObjective);
    Close();
}

namespace {

engine::GameObject* BuildLevelObjectivePopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("LevelObjectivePopup");
    auto* popup = root->AddComponent<LevelObjectivePopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {860, 620});
    // A notice has nothing to press: touches in its last moments (the closing animation) go to
    // the board below.
    frame->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    popup->txtObjectiveHeader = PopupLayout::MakeLabel(frame, "ObjectiveHeader", "CLEAR", 84, {0, 210}, {760, 120});
    // The order must follow the values of the objective kinds, because SetGoals indexes this list
    // by them. The first entry is also the icon shown until SetGoals runs.
    popup->spritesObjectives = {"ui/GoalClear", "icon/ring", "collectable/Recipe", "ui/GoalBird"};
    engine::GameObject* icon = engine::World::Current().CreateObject("ObjectiveIcon", frame);
    auto* rect = icon->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition({0, 40});
    rect->SetSizeDelta({180, 180});
    auto* image = icon->AddComponent<engine::ui::Image>();
    image->SetSprite(popup->spritesObjectives[0]);
    image->SetRaycastTarget(false);
    popup->imageObjective = image;
    popup->txtObjectiveDescription =
        PopupLayout::MakeLabel(frame, "ObjectiveDescription", "Clear all Bubbles", 60, {0, -160}, {760, 110});
    popup->txtObjectiveHeader->SetRaycastTarget(false);
    popup->txtObjectiveDescription->SetRaycastTarget(false);
    return root;
}

ENGINE_REGISTER_TEMPLATE(LevelObjectivePopup::kTemplatePath, BuildLevelObjectivePopup);

}  // namespace

}  // namespace Vorrendal
