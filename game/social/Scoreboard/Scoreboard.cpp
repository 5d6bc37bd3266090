#include "game/social/Scoreboard/Scoreboard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PPLevelData.h"
#include "game/frame/PopupLayout.h"
#include "game/social/Scoreboard/ScoreboardManager.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Scoreboard: ");

}  // namespace

namespace {
constexpr engine::Vec2 kEntrySize{700, 90};
}  // namespace

Scoreboard* Scoreboard::AttachTo(engine::GameObject* board) {
    if (!board) return nullptr;
    if (Scoreboard* existing = board->GetComponent<Scoreboard>()) return existing;
    return board->AddComponent<Scoreboard>();
}

void Scoreboard::Load(int levelNum, bool animate) {
    kLog.Info("Load called");
    levelNum_ = levelNum;
    EnsureEntry();
    // The entry shows the stored best from the start, even while it still stands at its old rank
    // for the climb: the old best only when nothing is stored yet.
    int score = PPLevelData::GetHighScore(levelNum);
    if (animate && score <= 0)
        if (ScoreboardManager* manager = ScoreboardManager::Instance()) score = manager->oldScore;
    ShowScore(score);
    if (engine::ui::RectTransform* entry = entry_.Get()) entry->SetAnchoredPosition(animate ? kOldSlot : kTopSlot);
}

void Scoreboard::AnimateScoreBoardItemToPosition() {
    EnsureEntry();
    const engine::Ref<engine::ui::RectTransform> entry = entry_;
    const engine::Ref<Scoreboard> self(this);
    // Not linked to the board: the notice must come even if the board goes first. The steps hold
    // only weak handles.
    engine::Sequence climb = engine::Sequence::Create();
    climb.AppendInterval(kClimbDelaySeconds);
    climb.Append(engine::Tween::To<engine::Vec2>(
        [entry] { return entry ? entry->AnchoredPosition() : kTopSlot; },
        [entry](engine::Vec2 p) {
            if (entry) entry->SetAnchoredPosition(p);
        },
        kTopSlot, kClimbSeconds));
    climb.AppendCallback([self] {
        if (Scoreboard* board = self.Get()) board->ShowScore(PPLevelData::GetHighScore(board->levelNum_));
        ScoreBoardAnimCompleteEvent.Raise();
    });
}

void Scoreboard::EnsureEntry() {
    if (entry_) return;
    engine::GameObject* object = engine::World::Current().CreateObject(kEntryName, GetGameObject());
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(kEntrySize);
    rect->SetAnchoredPosition(kTopSlot);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite("ui/button/blue");
    image->SetType(engine::ui::ImageType::Sliced);
    image->SetRaycastTarget(false);
    PopupLayout::MakeLabel(object, "Rank", "1", 44, {-290, 0}, {90, 80}, engine::Color::White());
    PopupLayout::MakeLabel(object, "Name", "You", 44, {-80, 0}, {300, 80}, engine::Color::White(),
                           engine::ui::TextAnchor::MiddleLeft);
    entryScore_ = PopupLayout::MakeLabel(object, "Score", "0", 44, {220, 0}, {240, 80}, engine::Color::White(),
                                         engine::ui::TextAnchor::MiddleRight);
    entry_ = rect;
}

void Scoreboard::ShowScore(int score) {
    if (engine::ui::Text* text = entryScore_.Get()) text->SetText(std::to_string(score));
}

}  // namespace Vorrendal
