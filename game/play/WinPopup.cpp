/*
 * Plays the win screen as one chain of timed steps and then leads to the next level or the map.
 * OnCreated puts the pieces in their starting places; setLevelData begins the chain, which runs
 * from the golden pin and the stars to the piggy bank, the gem reward and the scoreboard, each
 * step starting the next when it ends. Next stays hidden until the scoreboard's completion notice.
 * previousScore and previousStarCount are compared with the new result, so they must be set
 * beforehand. Balances are stored before the animations that show them.
 */
#include "game/play/WinPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/FxPool.h"
#include "game/board/GameState.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPool.h"
#include "game/data/PPEconomyData.h"
#include "game/data/PPLevelData.h"
#include "game/economy/PiggyBankManager.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/ScreenTransition.h"
#include "game/frame/SoundPlayer.h"
#include "game/map/ChapterManager.h"
#include "game/play/EndLevelLinks.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("WinPopup: ");

// UI objects are placed by their rect transform, so "local position" means the anchored one.
engine::Vec3 LocalOf(const engine::GameObject* object) {
    // The z is taken from the object itself, since the anchored position has only x and y;
    // SetLocal writes it back the same way.
    if (const auto* rect = object->GetComponent<engine::ui::RectTransform>()) {
        const engine::Vec2 at = rect->AnchoredPosition();
        return {at.x, at.y, object->LocalPosition().z};
    }
    return object->LocalPosition();
}

void SetLocal(engine::GameObject* object, engine::Vec3 at) {
    if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition({at.x, at.y});
    object->SetLocalPosition(at);
}

engine::Tween MoveLocal(engine::GameObject* object, engine::Vec3 to, float seconds) {
    const engine::Ref<engine::GameObject> ref(object);
    // Both callbacks go through a Ref, because the object may be destroyed while the tween still
    // runs and a plain pointer would dangle. SetLink ties the tween to the object as well.
    return engine::Tween::To<engine::Vec3>(
               [ref] { return ref ? LocalOf(ref.Get()) : engine::Vec3{}; },
               [ref](engine::Vec3 v) {
                   if (engine::GameObject* o = ref.Get()) SetLocal(o, v);
               },
               to, seconds)
        .SetTarget(object)
        .SetLink(object);
}

engine::Tween MoveLocalX(engine::GameObject* object, float x, float seconds) {
    // The other coordinates are fixed when the tween is built, not when it starts, so a move along
    // y made in between would be undone.
    engine::Vec3 to = LocalOf(object);
    to.x = x;
    return MoveLocal(object, to, seconds);
}

engine::Tween MoveLocalY(engine::GameObject* object, float y, float seconds) {
    engine::Vec3 to = LocalOf(object);
    to.y = y;
    return MoveLocal(object, to, seconds);
}

// A single hop from where the object is to `to`, `height` above the straight line at its middle.
engine::Tween JumpLocal(engine::GameObject* object, engine::Vec3 to, float height, float seconds) {
    const engine::Ref<engine::GameObject> ref(object);
    const engine::Vec3 from = LocalOf(object);
    // Getter and setter share the progress on the heap, since both outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    return engine::Tween::To<float>(
               [progress] { return *progress; },
               [ref, progress, from, to, height](float t) {
                   *progress = t;
                   engine::GameObject* o = ref.Get();
                   if (!o) return;
                   engine::Vec3 at = from + (to - from) * t;
                   // 4t(1 - t) is 0 at both ends and 1 in the middle. With a height of 300 the
                   // lift is 225 at t = 0.25, 300 at 0.5 and 225 at 0.75. The linear ease keeps
                   // the rise and the fall equally long.
                   at.y += height * 4.0f * t * (1.0f - t);
                   SetLocal(o, at);
               },
               1.0f, seconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object)
        .SetLink(object);
}

// The group must not be null: its object is read for the link. Callers check it first.
engine::Tween Fade(engine::ui::CanvasGroup* group, float to, float seconds) {
    const engine::Ref<engine::ui::CanvasGroup> ref(group);
    return engine::Tween::To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                                    [ref](float a) {
                                        if (engine::ui::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
                                    },
                                    to, seconds)
        .SetTarget(group)
        .SetLink(group->GetGameObject());
}

engine::Tween FadeImage(engine::ui::Image* image, float to, float seconds) {
    const engine::Ref<engine::ui::Image> ref(image);
    return engine::Tween::To<float>([ref] { return ref ? ref->Alpha() : 0.0f; },
                                    [ref](float a) {
                                        if (engine::ui::Image* i = ref.Get()) i->SetAlpha(a);
                                    },
                                    to, seconds)
        .SetTarget(image)
        .SetLink(image->GetGameObject());
}

engine::ui::CanvasGroup* GroupOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

// The total a star count is worth, not the gain over an earlier attempt. calculatePiggyGems
// subtracts two of these totals, so improving from 1 star to 3 pays 6 - 1 = 5 gems. Counts outside
// 1 to 3 are worth nothing.
int WinPopup::PiggyGems(int stars) {
    switch (stars) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 6;
    default: return 0;
    }
}

void WinPopup::OnCreated() {
    EndGamePopup::OnCreated();
    if (engine::ui::CanvasGroup* group = foreground.Get()) group->SetAlpha(0);
    // The popup does not own this notice, so the token is kept for OnDestroyed to remove the
    // listener.
    scoreboardToken_ = EndLevelLinks::ScoreBoardAnimComplete().Add([self = engine::Ref<WinPopup>(this)] {
        if (WinPopup* popup = self.Get()) popup->ShowNextButton();
    });
    requestedInterstitialAd = false;
    InitialSetUp();
}

void WinPopup::OnDestroyed() {
    EndGamePopup::OnDestroyed();
    EndLevelLinks::ScoreBoardAnimComplete().Remove(scoreboardToken_);
}

// Sets the starting pose: the score panel waits 1920 above the centre, the video button 1920 below
// it and the chef 420 under its place, until SetStars brings them in. Missing pieces are skipped.
// It has to run before setLevelData, whose animations start from these values.
void WinPopup::InitialSetUp() {
    if (engine::GameObject* panel = scoreboard.Get()) {
        SetLocal(panel, {0, 1920, 0});
        panel->SetActive(false);
    }
    if (engine::GameObject* holder = GORewardableAd.Get()) {
        SetLocal(holder, {0, -1920, 0});
        holder->SetActive(false);
    }
    if (engine::GameObject* figure = chef.Get()) SetLocal(figure, {86, -420, 0});
    if (engine::ui::CanvasGroup* g = rays.Get()) g->SetAlpha(0);
    if (engine::ui::CanvasGroup* g = starsHolder.Get()) g->SetAlpha(0);
    for (const auto& star : {animStar1, animStar2, animStar3})
        if (engine::ui::Image* image = star.Get()) {
            // Ten times its size and fully clear: SetStars shrinks it to 1 while fading it in, so
            // the star seems to drop onto its slot.
            image->GetGameObject()->SetLocalScale({10, 10, 1});
            image->SetAlpha(0);
        }
    for (const auto& gem : GOPiggyGems) Show(gem, false);
    if (engine::GameObject* piggy = GOPiggyBankHolder.Get()) {
        piggy->SetLocalScale({0, 0, 0});
        piggy->SetActive(false);
    }
    if (engine::GameObject* board = GOScoreBoard.Get()) {
        board->SetActive(false);
        // At x = 1200 the 760-wide board begins at 820, outside the content, whose right edge is
        // at 540. SlideInLeaderBoard later brings it to 0.
        MoveLocalX(board, 1200, 0.5f).SetEase(engine::Ease::Linear);
    }
    HideNextButton();
    if (engine::ui::CanvasGroup* badge = GroupOf(GOGoldenPin)) badge->SetAlpha(0);
    Show(GOGoldenPin, false);
    if (engine::ui::CanvasGroup* bonus = GroupOf(GOGemsReward)) bonus->SetAlpha(0);
    Show(GOGemsReward, false);
    if (engine::ui::CanvasGroup* group = foreground.Get()) group->SetAlpha(1);
}

// The stars come from the stored level data, so the result must have been saved before this call,
// while previousScore must still hold the earlier score.
void WinPopup::setLevelData(const GameState& gameState, const LevelInfo& levelInfo) {
    levelNumber = levelInfo.Number;
    isRewardableLevel = levelInfo.isRewardableLevel;
    rewardAmount = levelInfo.rewardAmount;
    const int score = gameState.Score;
    const int starCount = PPLevelData::getLevelStars(levelNumber);
    std::string line = "Current score is ";
    line += std::to_string(score);
    line += " Previous score is ";
    line += std::to_string(previousScore);
    engine::Log::Info(line);
    std::string level = "Level ";
    level += std::to_string(levelNumber);
    if (engine::ui::Text* t = txtlevelNumber.Get()) t->SetText(level);
    if (engine::ui::Text* t = txtGoldBatchLevelNum.Get()) t->SetText(std::to_string(levelNumber));
    if (engine::ui::Text* t = txtScore.Get()) t->SetText(std::to_string(score));
    // Only a higher score counts: 1200 after 1200 leaves the line empty.
    if (engine::ui::Text* t = txtHighScore.Get()) t->SetText(previousScore < score ? "New HighScore" : "");
    playGoldBatchAnimation(starCount);
}

// Decides whether the golden pin comes first. Either way SetStars follows, after 0.4 seconds
// without the pin or 3.72 with it.
void WinPopup::playGoldBatchAnimation(int starCount) {
    const engine::Ref<WinPopup> self(this);
    auto setStars = [self, starCount] {
        if (WinPopup* popup = self.Get()) popup->SetStars(starCount);
    };
    const bool badge = !PPLevelData::getLastLevelStarAnimationCompleted() && PPLevelData::getNextLevel() != 1 &&
                       levelNumber == PPLevelData::getLastPlayedLevel() &&
                       PPLevelData::getGoldenPinStatusForLevel(levelNumber) &&
                       !PPLevelData::getGoldenPinAnimation(levelNumber);
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(GetGameObject());
    engine::GameObject* text = textHolder.Get();
    engine::GameObject* pin = goldenPinHolder.Get();
    engine::ui::CanvasGroup* group = GroupOf(GOGoldenPin);
    // A missing piece also takes the short way, and as the pin is not marked as played then, it
    // can still be shown after a later win.
    if (!badge || !text || !pin || !group) {
        seq.AppendInterval(0.4f);
        seq.AppendCallback(setStars);
        return;
    }
    // Marked before the animation runs, so leaving halfway does not bring the pin up again.
    PPLevelData::setGoldenPinAnimation(levelNumber);
    goldBadgePlayed = true;
    text->SetLocalScale({0, 0, 0});
    pin->SetLocalScale({0, 0, 0});
    for (const auto& star : {goldenStar1, goldenStar2, goldenStar3}) Show(star, false);
    seq.AppendInterval(0.02f);
    seq.AppendCallback([self, starCount] {
        WinPopup* popup = self.Get();
        if (!popup) return;
        Show(popup->goldenStar1, starCount > 0);
        Show(popup->goldenStar2, starCount > 1);
        Show(popup->goldenStar3, starCount == 3);
    });
    seq.Append(Fade(group, 1, 0.4f));
    seq.AppendCallback([self] {
        if (WinPopup* popup = self.Get()) Show(popup->GOGoldenPin, true);
    });
    seq.Append(engine::Tween::Scale(text, 1.0f, 0.4f).SetEase(engine::Ease::InOutBack));
    seq.Join(engine::Tween::Scale(pin, 1.0f, 0.4f).SetEase(engine::Ease::InOutBack));
    seq.AppendInterval(2.0f);
    seq.Append(engine::Tween::Scale(text, 0.0f, 0.2f).SetEase(engine::Ease::InOutBack));
    seq.Join(engine::Tween::Scale(pin, 0.0f, 0.2f).SetEase(engine::Ease::InOutBack));
    seq.AppendInterval(0.2f);
    seq.Append(Fade(group, 0, 0.4f));
    seq.AppendCallback([self] {
        if (WinPopup* popup = self.Get()) Show(popup->GOGoldenPin, false);
    });
    seq.AppendInterval(0.1f);
    seq.AppendCallback(setStars);
}

// Timeline for three stars: 0.8 seconds for the panels and the chef, 0.28 for the star holder and
// its pauses, 0.4 for each star and 1.2 of rest, 3.48 in all. Then calculatePiggyGems takes over.
// The steps are chosen when the method is called, so pieces missing at that moment are left out.
void WinPopup::SetStars(int stars) {
    const engine::Ref<WinPopup> self(this);
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(GetGameObject());
    seq.AppendCallback([self] {
        WinPopup* popup = self.Get();
        if (!popup) return;
        Show(popup->scoreboard, true);
        Show(popup->GORewardableAd, true);
    });
    if (engine::GameObject* panel = scoreboard.Get()) seq.Append(MoveLocalY(panel, 300, 0.4f));
    // Without rays a pause of the same length takes their step, so the chef and the video button
    // still have something to join and the timing stays the same.
    if (engine::ui::CanvasGroup* g = rays.Get()) seq.Append(Fade(g, 1, 0.4f));
    else seq.AppendInterval(0.4f);
    if (engine::GameObject* figure = chef.Get()) seq.Join(MoveLocalY(figure, 0, 0.4f));
    if (engine::GameObject* holder = GORewardableAd.Get()) seq.Join(MoveLocalY(holder, -874, 0.4f));
    seq.AppendCallback([self] {
        WinPopup* popup = self.Get();
        if (!popup) return;
        // Qualified, because the popup's own member FxPool hides the class name here.
        if (Vorrendal::FxPool* fx = popup->FxPool.Get())
            if (ObjectPool* win = fx->WinFX.Get()) win->GetObject();
    });
    seq.AppendInterval(0.04f);
    if (engine::ui::CanvasGroup* g = starsHolder.Get()) seq.Append(Fade(g, 1, 0.2f));
    seq.AppendInterval(0.04f);
    const engine::Ref<engine::ui::Image> slots[] = {star1, star2, star3};
    const engine::Ref<engine::ui::Image> zooms[] = {animStar1, animStar2, animStar3};
    static constexpr const char* kSounds[] = {"StarCollect01", "StarCollect02", "StarCollect03"};
    // The limit keeps k inside the three-entry arrays; zero or fewer stars skip the loop.
    for (int k = 0; k < std::min(stars, 3); ++k) {
        engine::ui::Image* zoom = zooms[k].Get();
        // A missing zoom image drops this star's whole step: its slot is not filled and no sound
        // plays.
        if (!zoom) continue;
        seq.AppendCallback([self, k, zoom = zooms[k], slot = slots[k]] {
            WinPopup* popup = self.Get();
            if (!popup) return;
            if (engine::ui::Image* z = zoom.Get()) z->GetGameObject()->SetActive(true);
            // disabledStarSprite supplies the picture of an earned star: BuildWinPopup fills it
            // with one full star per slot. A shorter list leaves the slot as it is.
            if (engine::ui::Image* s = slot.Get(); s && static_cast<size_t>(k) < popup->disabledStarSprite.size())
                s->SetSprite(popup->disabledStarSprite[static_cast<size_t>(k)]);
            SoundPlayer::PlaySoundFx(kSounds[k], 1.0f);
        });
        seq.Append(FadeImage(zoom, 1, 0.4f).SetEase(engine::Ease::OutBack));
        seq.Join(engine::Tween::Scale(zoom->GetGameObject(), 1.0f, 0.4f).SetEase(engine::Ease::OutBack));
        seq.AppendCallback([zoom = zooms[k]] {
            if (engine::ui::Image* z = zoom.Get()) z->GetGameObject()->SetActive(false);
        });
    }
    seq.AppendInterval(1.2f);
    seq.AppendCallback([self, stars] {
        if (WinPopup* popup = self.Get()) popup->calculatePiggyGems(stars);
    });
}

void WinPopup::calculatePiggyGems(int currentStarCount) {
    // Negative when the new result has fewer stars than before, for example 3 - 6 = -3 for 2 stars
    // after 3; gemsToPiggyBank raises that to 0.
    gemsToPiggyBank(PiggyGems(currentStarCount) - PiggyGems(previousStarCount));
}

// Pays the gems into the bank, then plays them flying in one at a time and hands over to
// specialLevelReward. Levels up to 10, or a popup without the piggy holder, skip the payment as
// well as the animation.
void WinPopup::gemsToPiggyBank(int count) {
    engine::GameObject* piggy = GOPiggyBankHolder.Get();
    if (levelNumber <= 10 || !piggy) {
        specialLevelReward();
        return;
    }
    count = std::max(count, 0);
    const int amount = PPEconomyData::getPiggyBankAmount();
    const int maximum = PiggyBankManager::maxLimitPiggyBank;
    // Stored at once and capped at the maximum, with the sum taken in 64 bits so it cannot
    // overflow before the cap. Starting 2 below the maximum with 5 gems stores the maximum; the
    // animation then counts up 2 and lets 3 drop.
    PPEconomyData::setPiggyBankAmount(static_cast<int>(std::min<int64_t>(int64_t{amount} + count, maximum)));
    // The display counts up from the old amount by itself, since the stored one already holds the
    // new total.
    shownPiggyAmount = amount;
    piggyGemsSent = count;
    const engine::Ref<WinPopup> self(this);
    auto showAmount = [self] {
        WinPopup* popup = self.Get();
        if (popup)
            if (engine::ui::Text* t = popup->txtAmountPiggy.Get()) t->SetText(std::to_string(popup->shownPiggyAmount));
    };
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(GetGameObject());
    seq.AppendCallback([self, showAmount] {
        WinPopup* popup = self.Get();
        if (!popup) return;
        Show(popup->GOPiggyBankHolder, true);
        showAmount();
    });
    seq.Append(engine::Tween::Scale(piggy, engine::Vec3{1, 1, 1}, 0.4f).SetEase(engine::Ease::InOutBack));
    // Gems, fly-to point and drop points share one parent in BuildWinPopup, which is what makes
    // their anchored positions comparable.
    const engine::Vec3 slot = GOPiggyStarFlyToLocation ? LocalOf(GOPiggyStarFlyToLocation.Get()) : engine::Vec3{};
    const int gems = std::min(count, static_cast<int>(GOPiggyGems.size()));
    for (int i = 0; i < gems; ++i) {
        engine::GameObject* gem = GOPiggyGems[static_cast<size_t>(i)].Get();
        if (!gem) continue;
        const bool last = i == gems - 1;
        engine::GameObject* drop = static_cast<size_t>(i) < GOPiggyDropLocation.size()
                                       ? GOPiggyDropLocation[static_cast<size_t>(i)].Get()
                                       : nullptr;
        seq.AppendInterval(0.2f);
        seq.AppendCallback([g = engine::Ref<engine::GameObject>(gem)] { Show(g, true); });
        seq.Append(MoveLocal(gem, slot, 0.6f).SetEase(engine::Ease::Linear));
        seq.Join(engine::Tween::Scale(gem, engine::Vec3{0.3f, 0.3f, 0}, 0.6f).SetEase(engine::Ease::Linear));
        seq.AppendCallback([self, showAmount, last, g = engine::Ref<engine::GameObject>(gem),
                            d = engine::Ref<engine::GameObject>(drop)] {
            WinPopup* popup = self.Get();
            engine::GameObject* gemObject = g.Get();
            if (!popup || !gemObject) return;
            // Tested on landing, not when the sequence is built, because an earlier gem may have
            // filled the bank.
            if (popup->shownPiggyAmount < maximum) {
                ++popup->shownPiggyAmount;
                showAmount();
                SoundPlayer::PlaySoundFx("CoinGet", 1.0f);
                gemObject->SetActive(false);
                return;
            }
            // The piggy bank is full: the gem drops beside it and stays there.
            SoundPlayer::PlaySoundFx(last ? "CoinDropLast" : "CoinDrop", 1.0f);
            if (engine::GameObject* place = d.Get()) {
                // Started here because JumpLocal takes its start from where the gem is now. It is
                // not part of the sequence, so the next gem sets off while this one is still
                // falling.
                JumpLocal(gemObject, LocalOf(place), 300, 0.5f);
                engine::Tween::LocalRotate(gemObject, place->LocalRotationZ(), 0.5f).SetLink(gemObject);
            }
        });
    }
    seq.AppendInterval(1.0f);
    seq.Append(MoveLocal(piggy, {-1200, 0, 0}, 0.6f).SetEase(engine::Ease::Linear));
    seq.AppendCallback([self] {
        WinPopup* popup = self.Get();
        if (!popup) return;
        popup->specialLevelReward();
        Show(popup->GOPiggyBankHolder, false);
    });
}

// Pays the reward the first time the level reaches three stars: the stored stars are 3 while
// previousStarCount is below 3. A replay of a level that already had three pays nothing. Both ways
// lead to SlideInLeaderBoard, directly or through AnimateRoutine.
void WinPopup::specialLevelReward() {
    const bool firstThreeStars =
        PPLevelData::getLevelStars(levelNumber) == 3 && previousStarCount < 3 && isRewardableLevel;
    engine::GameObject* text = GOGemsRewardText.Get();
    engine::GameObject* icon = GOGemIcon.Get();
    engine::ui::CanvasGroup* group = GroupOf(GOGemsReward);
    if (!firstThreeStars || !text || !icon || !group) {
        // The gems are paid even if the panel to announce them is missing.
        if (firstThreeStars) ConfigurationHelper::SharedWallet().addGems(rewardAmount);
        SlideInLeaderBoard();
        return;
    }
    std::string note = "You have earned ";
    note += std::to_string(rewardAmount);
    note += " extra gems";
    if (engine::ui::Text* t = txtGemsAmount.Get()) t->SetText(note);
    // Credited before the panel shows: a player who leaves now keeps them.
    ConfigurationHelper::SharedWallet().addGems(rewardAmount);
    text->SetLocalScale({0, 0, 0});
    icon->SetLocalScale({0, 0, 0});
    const engine::Ref<WinPopup> self(this);
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(GetGameObject());
    seq.AppendInterval(0.02f);
    seq.Append(Fade(group, 1, 0.4f));
    seq.AppendCallback([self] {
        if (WinPopup* popup = self.Get()) Show(popup->GOGemsReward, true);
    });
    seq.Append(engine::Tween::Scale(text, 1.0f, 0.4f).SetEase(engine::Ease::InOutBack));
    seq.Join(engine::Tween::Scale(icon, 1.0f, 0.4f).SetEase(engine::Ease::InOutBack));
    seq.AppendCallback([self] {
        if (WinPopup* popup = self.Get(); popup && popup->IsActiveAndEnabled())
            popup->StartRoutine(popup->AnimateRoutine());
    });
}

// Holds the reward on screen for at least a second and then until touchComplete is set. A flag
// already set during that second ends the wait at once.
engine::Routine WinPopup::AnimateRoutine() {
    co_await engine::Seconds(1.0f);
    co_await engine::Until([this] { return touchComplete; });
    // Looked up again, since the wait can be long and the Refs may have become null.
    engine::GameObject* text = GOGemsRewardText.Get();
    engine::GameObject* icon = GOGemIcon.Get();
    if (text) engine::Tween::Scale(text, 0.0f, 0.2f).SetEase(engine::Ease::InOutBack).SetLink(text);
    if (icon) engine::Tween::Scale(icon, 0.0f, 0.2f).SetEase(engine::Ease::InOutBack).SetLink(icon);
    co_await engine::Seconds(0.2f);
    if (engine::ui::CanvasGroup* group = GroupOf(GOGemsReward)) co_await Fade(group, 0, 0.4f);
    Show(GOGemsReward, false);
    co_await engine::Seconds(0.1f);
    SlideInLeaderBoard();
}

// The board is made active before LoadScoreboard gets it and before it moves. With no board the
// chain still goes on: both calls are made with null, and only the slide is left out.
void WinPopup::SlideInLeaderBoard() {
    engine::GameObject* board = GOScoreBoard.Get();
    if (board) board->SetActive(true);
    EndLevelLinks::LoadScoreboard(board, levelNumber, true);
    const engine::Ref<engine::GameObject> boardRef(board);
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(GetGameObject());
    seq.AppendInterval(0.2f);
    if (board) seq.Append(MoveLocalX(board, 0, 0.5f).SetEase(engine::Ease::Linear));
    // Waits for the slide, so the board animates in its final place. The completion notice that
    // shows Next is heard by the listener added in OnCreated.
    seq.AppendCallback([boardRef] { EndLevelLinks::AnimateScoreboard(boardRef.Get()); });
}

void WinPopup::ShowNextButton() { Show(buttonNext, true); }

void WinPopup::HideNextButton() { Show(buttonNext, false); }

// requestedInterstitialAd works as a latch: set before the request, it turns away further presses
// until a refused scene change clears it.
void WinPopup::btnNextPressed() {
    if (closing() || requestedInterstitialAd) return;
    requestedInterstitialAd = true;
    const engine::Ref<WinPopup> self(this);
    EndLevelLinks::DisplayInterstitial([self] {
        if (WinPopup* popup = self.Get()) popup->AfterInterstitial();
    });
}

// Chooses between the map and the next level. The first and last level of a chapter, level 4 and
// the two piggy bank cases use the scene already set in the transition; other levels go on to
// startNextLevel. In a chapter of levels 21 to 40, for example, 21 and 40 leave for the map, while
// 30 goes on if neither piggy case holds.
void WinPopup::AfterInterstitial() {
    const ChapterManager chapters;
    const int chapter = chapters.getChapterNumberForLevel(levelNumber);
    const int first = chapters.getFirstLevelForChapter(chapter);
    const int last = chapters.getLastLevelForChapter(chapter);
    const int piggy = PPEconomyData::getPiggyBankAmount();
    // A full bank alone is not enough: its popup must not have been shown yet, or the timer below
    // must have run out.
    const bool piggyFull = !PPEconomyData::getPiggyFullPopupShown() && piggy >= PiggyBankManager::maxLimitPiggyBank;
    const bool piggyTimerOver =
        piggy >= PiggyBankManager::maxLimitPiggyBank && PPEconomyData::IsPiggyTimerOver(PiggyBankManager::resetTime);
    const bool showRecipeTutorial = levelNumber == 4;
    if (levelNumber == first || levelNumber == last || piggyFull || piggyTimerOver || showRecipeTutorial) {
        ScreenTransition* change = transition.Get();
        // Refused while another change runs: the popup stays, and Next counts again.
        if (!change || !change->PerformTransition()) {
            requestedInterstitialAd = false;
            return;
        }
        SetClosingFlag();
        return;
    }
    startNextLevel();
}

void WinPopup::startNextLevel() {
    ScreenTransition* change = transition.Get();
    if (!change) return;
    const std::string before = change->Scene;
    change->Scene = "GameScreen";
    if (!change->PerformTransition()) {
        // Refused while another change runs: close still leads to the map, and Next counts again.
        change->Scene = before;
        requestedInterstitialAd = false;
        return;
    }
    // Read by the next scene, which loads only at the end of the fade.
    SetClosingFlag();
    // Both are written only for an accepted change. Written earlier, a refusal would leave the
    // popup on level 12 while 13 was already stored as last played.
    PPLevelData::isNextLevelCall = true;
    PPLevelData::setLastPlayedLevel(levelNumber + 1);
}

void WinPopup::btnAdPressed() {
    if (closing()) return;
    // The reward does not need the popup: a video that ends after it is gone still pays once.
    EndLevelLinks::WatchAdThenReward(
        videoButton.Get(),
        [] {
            if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->creditAdReward();
        },
        {});
}

void WinPopup::onAdRewarded() {
    if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->creditAdReward();
}

namespace {

// Anchors and pivot are centred, so `at` is the distance between the two centres, and the layout
// numbers below can be added up directly.
engine::GameObject* Node(engine::GameObject* parent, const char* name, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return object;
}

// Sliced, so the frame's corners keep the size they are painted at however large the panel.
engine::ui::Image* Backdrop(engine::GameObject* panel, const char* sprite = PopupLayout::kFrameSprite) {
    auto* image = panel->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetType(engine::ui::ImageType::Sliced);
    // Touches pass through to the touch area unless a caller turns this on again, as the piggy
    // bank and the scoreboard do.
    image->SetRaycastTarget(false);
    return image;
}

// Builds the object tree and fills the popup's references. Creation order is also drawing order,
// so later panels cover earlier ones. Positions inside the content count from the centre of its
// 1080 by 1920 area.
engine::GameObject* BuildWinPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("WinPopup");

    // Behind everything else, so the buttons above it still take their presses.
    engine::GameObject* touch = engine::World::Current().CreateObject("TouchArea", root);
    auto* touchRect = touch->AddComponent<engine::ui::RectTransform>();
    touchRect->SetAnchors({0, 0}, {1, 1});
    touchRect->SetSizeDelta({0, 0});
    touch->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0});
    auto* touchButton = touch->AddComponent<engine::ui::Button>();

    auto* popup = root->AddComponent<WinPopup>();
    EndGamePopup::Equip(popup);
    const engine::Ref<WinPopup> self(popup);
    touchButton->OnClick().Add([self] {
        if (WinPopup* p = self.Get()) p->ScreenTouched();
    });

    engine::GameObject* content = Node(root, "Foreground", {0, 0}, {1080, 1920});
    popup->foreground = content->AddComponent<engine::ui::CanvasGroup>();

    engine::ui::Image* raysImage = PopupLayout::MakePicture(content, "Rays", "fx/rays", {0, 620}, {900, 900});
    popup->rays = raysImage->GetGameObject()->AddComponent<engine::ui::CanvasGroup>();

    // Risen to its height 0, the chef stands in the gap between the score panel above (its bottom
    // at 150) and the scoreboard below (its top at -230): the pivot sits 220 above the feet.
    engine::ui::Image* chefImage = PopupLayout::MakePicture(content, "Chef", "chef/win", {86, -420}, {288, 360});
    // The picture is 360 tall with its pivot 220 up, so at height 0 it reaches from -220 to 140
    // and keeps 10 units clear of both panels.
    chefImage->GetGameObject()->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 220.0f / 360.0f});
    popup->chef = chefImage->GetGameObject();

    engine::GameObject* stars = Node(content, "StarsHolder", {0, 640}, {760, 260});
    popup->starsHolder = stars->AddComponent<engine::ui::CanvasGroup>();
    static constexpr float kStarX[] = {-250, 0, 250};
    static constexpr float kStarY[] = {-20, 20, -20};
    engine::Ref<engine::ui::Image>* slots[] = {&popup->star1, &popup->star2, &popup->star3};
    engine::Ref<engine::ui::Image>* zooms[] = {&popup->animStar1, &popup->animStar2, &popup->animStar3};
    for (int k = 0; k < 3; ++k) {
        const engine::Vec2 at{kStarX[k], kStarY[k]};
        std::string slotName = "Star";
        slotName += std::to_string(k + 1);
        *slots[k] = PopupLayout::MakePicture(stars, slotName, "ui/star/empty", at, {200, 200});
        std::string zoomName = "AnimStar";
        zoomName += std::to_string(k + 1);
        *zooms[k] = PopupLayout::MakePicture(stars, zoomName, "ui/star/full", at, {200, 200});
        popup->disabledStarSprite.push_back("ui/star/full");
    }

    // This start, like those of the chef and the video button, is written again by InitialSetUp;
    // change both together. SetStars brings the panel to 300, where it covers 150 to 450, below
    // the star holder's lower edge at 510.
    engine::GameObject* panel = Node(content, "ScorePanel", {0, 1920}, {760, 300});
    // The panels only show things: a touch on them goes through to the touch area.
    Backdrop(panel);
    popup->scoreboard = panel;
    popup->txtlevelNumber = PopupLayout::MakeLabel(panel, "LevelNumber", "Level 1", 52, {0, 95}, {700, 80});
    popup->txtScore = PopupLayout::MakeLabel(panel, "Score", "0", 84, {0, 0}, {700, 110});
    popup->txtHighScore = PopupLayout::MakeLabel(panel, "HighScore", "", 44, {0, -95}, {700, 70});

    engine::GameObject* piggy = Node(content, "PiggyBank", {0, -120}, {700, 420});
    Backdrop(piggy)->SetRaycastTarget(true);
    popup->GOPiggyBankHolder = piggy;
    PopupLayout::MakePicture(piggy, "Piggy", "ui/piggy", {0, 30}, {220, 220});
    popup->txtAmountPiggy = PopupLayout::MakeLabel(piggy, "Amount", "0", 56, {0, -150}, {300, 80});
    popup->GOPiggyStarFlyToLocation = Node(piggy, "FlyTo", {0, 60}, {10, 10});
    for (int i = 0; i < WinPopup::kPiggyGemSlots; ++i) {
        std::string gemName = "Gem";
        gemName += std::to_string(i + 1);
        // Gems start 100 apart from -250. The third one has x = -50, drops to -55 and comes to
        // rest turned by -30 + 24 = -6.
        const float x = -250.0f + 100.0f * static_cast<float>(i);
        popup->GOPiggyGems.push_back(
            PopupLayout::MakePicture(piggy, gemName, "ui/gem", {x, 300}, {80, 80})->GetGameObject());
        std::string dropName = "Drop";
        dropName += std::to_string(i + 1);
        engine::GameObject* drop = Node(piggy, dropName.c_str(), {x * 1.1f, -120}, {10, 10});
        drop->SetLocalRotationZ(-30.0f + 12.0f * static_cast<float>(i));
        popup->GOPiggyDropLocation.push_back(drop);
    }

    engine::GameObject* board = Node(content, "Scoreboard", {0, -380}, {760, 300});
    Backdrop(board)->SetRaycastTarget(true);
    popup->GOScoreBoard = board;

    engine::GameObject* badge = Node(content, "GoldenPin", {0, 200}, {800, 700});
    // GroupOf looks for this group; without it playGoldBatchAnimation leaves the pin out.
    badge->AddComponent<engine::ui::CanvasGroup>();
    popup->GOGoldenPin = badge;
    // Gold on a dark plate: the board behind is dimmed, and dark text would sink into it.
    engine::GameObject* badgeText = Node(badge, "TextHolder", {0, -220}, {520, 120});
    popup->textHolder = badgeText;
    Backdrop(badgeText, "ui/plate");
    PopupLayout::MakeLabel(badgeText, "Caption", "Golden pin!", 64, {0, 0}, {520, 120}, WinPopup::kBadgeTextColor);
    engine::GameObject* pinHolder = Node(badge, "PinHolder", {0, 60}, {360, 360});
    popup->goldenPinHolder = pinHolder;
    PopupLayout::MakePicture(pinHolder, "Pin", "ui/pin/golden", {0, 0}, {300, 300});
    popup->txtGoldBatchLevelNum = PopupLayout::MakeLabel(pinHolder, "LevelNumber", "1", 72, {0, 20}, {200, 100},
                                                         engine::Color::White());
    engine::Ref<engine::GameObject>* badgeStars[] = {&popup->goldenStar1, &popup->goldenStar2, &popup->goldenStar3};
    // At 0.6 of the main spacing these stars lie at -150, 0 and 150. They hang on the badge
    // itself, so the scaling of text and pin does not touch them.
    for (int k = 0; k < 3; ++k) {
        std::string starName = "GoldenStar";
        starName += std::to_string(k + 1);
        *badgeStars[k] =
            PopupLayout::MakePicture(badge, starName, "ui/star/golden", {kStarX[k] * 0.6f, 280}, {110, 110})
                ->GetGameObject();
    }

    engine::GameObject* bonus = Node(content, "GemsReward", {0, -120}, {760, 360});
    // Without this group specialLevelReward pays the gems but shows no panel.
    bonus->AddComponent<engine::ui::CanvasGroup>();
    Backdrop(bonus);
    popup->GOGemsReward = bonus;
    engine::GameObject* bonusText = Node(bonus, "Text", {0, 90}, {700, 120});
    popup->GOGemsRewardText = bonusText;
    popup->txtGemsAmount = PopupLayout::MakeLabel(bonusText, "Amount", "", 48, {0, 0}, {700, 120});
    popup->GOGemIcon = PopupLayout::MakePicture(bonus, "GemIcon", "ui/gem", {0, -70}, {140, 140})->GetGameObject();

    // SetStars raises the holder to -874; 160 high, it then ends at -954, just inside the
    // content's lower edge at -960.
    engine::GameObject* video = Node(content, "RewardableAd", {0, -1920}, {600, 160});
    popup->GORewardableAd = video;
    AnimatedButton* videoButton =
        PopupLayout::MakeButton(video, "VideoButton", "Free gems", "ui/button/blue", {0, 0}, {480, 140});
    videoButton->onClick.Add(popup, &WinPopup::btnAdPressed);
    popup->videoButton = videoButton->GetGameObject();

    // Next covers x from -20 to 360 and Replay from -380 to -80, leaving 60 between them. Both
    // have their top at -565, under the scoreboard's lower edge at -530.
    AnimatedButton* next = PopupLayout::MakeButton(content, "NextButton", "Next", "ui/button/green", {170, -640},
                                                   {380, 150});
    next->onClick.Add(popup, &WinPopup::btnNextPressed);
    popup->buttonNext = next->GetGameObject();
    AnimatedButton* replay = PopupLayout::MakeButton(content, "ReplayButton", "Replay", "ui/button/blue",
                                                     {-230, -640}, {300, 150});
    // Replay and close are handled by the base class, so the pointer is cast to the type that owns
    // the method.
    replay->onClick.Add(static_cast<EndGamePopup*>(popup), &EndGamePopup::OnReplayButtonPressed);
    AnimatedButton* close =
        PopupLayout::MakeButton(content, "CloseButton", "X", "ui/button/red", {440, 860}, {130, 130});
    close->onClick.Add(static_cast<EndGamePopup*>(popup), &EndGamePopup::OnCloseButtonPressed);
    return root;
}

ENGINE_REGISTER_TEMPLATE(WinPopup::kTemplatePath, BuildWinPopup);

}  // namespace

}  // namespace Vorrendal
