#pragma once
// The designers' tuning record: scores, the store's catalogue, lives and gems, booster packs,
// continues and the level of every tutorial. Shipped as resources/GameConfiguration.json.

#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/IAPItem.h"

namespace Vorrendal {

struct GameConfiguration {
    int32_t DefaultBubbleScore = 0;
    int32_t DefaultBubbleMultiplier = 1;
    int32_t ScoreDroppedBubble = 50;
    int32_t ScoreDroppedSpecialBubble = 100;
    int32_t ScoreIGBBubble = 500;
    int32_t ScoreChargedShotBubble = 250;
    std::vector<IAPItem> IapItems;
    int32_t MaxLives = 0;
    int32_t TimeToNextLife = 0;
    int32_t LivesRefillCost = 0;
    int32_t InitialGemsAmount = 0;
    int32_t AdRewardGemsAmount = 0;
    int32_t ColorBombBoosterAmount = 0;
    int32_t ColorBombBoosterPrice = 0;
    int32_t RainbowBubbleBoosterAmount = 0;
    int32_t RainbowBubbleBoosterPrice = 0;
    int32_t HorizontalBombBoosterAmount = 0;
    int32_t HorizontalBombBoosterPrice = 0;
    int32_t TapAndBlastBoosterAmount = 0;
    int32_t TapAndBlastBoosterPrice = 0;
    int32_t BeamBoosterAmount = 0;
    int32_t BeamBoosterPrice = 0;
    int32_t HookBoosterAmount = 0;
    int32_t HookBoosterPrice = 0;
    int32_t ExtraBubblesBoosterAmount = 0;
    int32_t ExtraBubblesBoosterPrice = 0;
    int32_t SuperSwapBoosterAmount = 0;
    int32_t SuperSwapBoosterPrice = 0;
    int32_t ChargeFillBoosterAmount = 0;
    int32_t ChargeFillBoosterPrice = 0;
    int32_t ContinueGameAmount = 0;
    int32_t ContinueGameCost = 0;
    int32_t tutorialShootLevel = 0;
    int32_t tutorialSwapBubble = 0;
    int32_t tutorialChargedShoot = 0;
    int32_t tutorialChargedFill = 0;
    int32_t tutorialBird = 0;
    int32_t tutorialIGBColorBomb = 0;
    int32_t tutorialIGBRainbowBubble = 0;
    int32_t tutorialIGBHorizontalBomb = 0;
    int32_t tutorialIGBTapAndBlast = 0;
    int32_t tutorialIGBBeam = 0;
    int32_t tutorialIGBHook = 0;
    int32_t tutorialSBColorBomb = 0;
    int32_t tutorialSBDirectionalBlast = 0;
    int32_t tutorialSBHorizontalBomb = 0;
    int32_t tutorialSBTintBomb = 0;
    int32_t tutorialSBSmallBomb = 0;
    int32_t tutorialSBFirecrackers = 0;
    int32_t tutorialBlockerWeb = 0;
    int32_t tutorialBlockerFlying = 0;
    int32_t tutorialBlockerChameleon = 0;
    int32_t tutorialBlockerStone = 0;
    int32_t tutorialPGBExtraBubbles = 0;
    int32_t tutorialPGBSuperSwap = 0;
    int32_t tutorialPGBChargeFill = 0;
    int32_t tutorialTimer = 0;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("DefaultBubbleScore", self.DefaultBubbleScore);
        visit("DefaultBubbleMultiplier", self.DefaultBubbleMultiplier);
        visit("ScoreDroppedBubble", self.ScoreDroppedBubble);
        visit("ScoreDroppedSpecialBubble", self.ScoreDroppedSpecialBubble);
        visit("ScoreIGBBubble", self.ScoreIGBBubble);
        visit("ScoreChargedShotBubble", self.ScoreChargedShotBubble);
        visit("IapItems", self.IapItems);
        visit("MaxLives", self.MaxLives);
        visit("TimeToNextLife", self.TimeToNextLife);
        visit("LivesRefillCost", self.LivesRefillCost);
        visit("InitialGemsAmount", self.InitialGemsAmount);
        visit("AdRewardGemsAmount", self.AdRewardGemsAmount);
        visit("ColorBombBoosterAmount", self.ColorBombBoosterAmount);
        visit("ColorBombBoosterPrice", self.ColorBombBoosterPrice);
        visit("RainbowBubbleBoosterAmount", self.RainbowBubbleBoosterAmount);
        visit("RainbowBubbleBoosterPrice", self.RainbowBubbleBoosterPrice);
        visit("HorizontalBombBoosterAmount", self.HorizontalBombBoosterAmount);
        visit("HorizontalBombBoosterPrice", self.HorizontalBombBoosterPrice);
        visit("TapAndBlastBoosterAmount", self.TapAndBlastBoosterAmount);
        visit("TapAndBlastBoosterPrice", self.TapAndBlastBoosterPrice);
        visit("BeamBoosterAmount", self.BeamBoosterAmount);
        visit("BeamBoosterPrice", self.BeamBoosterPrice);
        visit("HookBoosterAmount", self.HookBoosterAmount);
        visit("HookBoosterPrice", self.HookBoosterPrice);
        visit("ExtraBubblesBoosterAmount", self.ExtraBubblesBoosterAmount);
        visit("ExtraBubblesBoosterPrice", self.ExtraBubblesBoosterPrice);
        visit("SuperSwapBoosterAmount", self.SuperSwapBoosterAmount);
        visit("SuperSwapBoosterPrice", self.SuperSwapBoosterPrice);
        visit("ChargeFillBoosterAmount", self.ChargeFillBoosterAmount);
        visit("ChargeFillBoosterPrice", self.ChargeFillBoosterPrice);
        visit("ContinueGameAmount", self.ContinueGameAmount);
        visit("ContinueGameCost", self.ContinueGameCost);
        visit("tutorialShootLevel", self.tutorialShootLevel);
        visit("tutorialSwapBubble", self.tutorialSwapBubble);
        visit("tutorialChargedShoot", self.tutorialChargedShoot);
        visit("tutorialChargedFill", self.tutorialChargedFill);
        visit("tutorialBird", self.tutorialBird);
        visit("tutorialIGBColorBomb", self.tutorialIGBColorBomb);
        visit("tutorialIGBRainbowBubble", self.tutorialIGBRainbowBubble);
        visit("tutorialIGBHorizontalBomb", self.tutorialIGBHorizontalBomb);
        visit("tutorialIGBTapAndBlast", self.tutorialIGBTapAndBlast);
        visit("tutorialIGBBeam", self.tutorialIGBBeam);
        visit("tutorialIGBHook", self.tutorialIGBHook);
        visit("tutorialSBColorBomb", self.tutorialSBColorBomb);
        visit("tutorialSBDirectionalBlast", self.tutorialSBDirectionalBlast);
        visit("tutorialSBHorizontalBomb", self.tutorialSBHorizontalBomb);
        visit("tutorialSBTintBomb", self.tutorialSBTintBomb);
        visit("tutorialSBSmallBomb", self.tutorialSBSmallBomb);
        visit("tutorialSBFirecrackers", self.tutorialSBFirecrackers);
        visit("tutorialBlockerWeb", self.tutorialBlockerWeb);
        visit("tutorialBlockerFlying", self.tutorialBlockerFlying);
        visit("tutorialBlockerChameleon", self.tutorialBlockerChameleon);
        visit("tutorialBlockerStone", self.tutorialBlockerStone);
        visit("tutorialPGBExtraBubbles", self.tutorialPGBExtraBubbles);
        visit("tutorialPGBSuperSwap", self.tutorialPGBSuperSwap);
        visit("tutorialPGBChargeFill", self.tutorialPGBChargeFill);
        visit("tutorialTimer", self.tutorialTimer);
    }

    // The shipped record, read once from the resources folder (once for each folder, when it
    // changes). A file that is missing or cannot be used gives the built-in values.
    static const GameConfiguration& Shipped();
    // The shipped file's values, for a run whose file is missing or broken, so a new player still
    // gets lives and gems. A test keeps them in step with the file.
    static const GameConfiguration& BuiltIn();
    // Reads a record from JSON text over the built-in values. A text that cannot be used (not
    // JSON, no object, a key twice, no field this game knows) gives the built-in values with one
    // error line; a value of the wrong type, or one that would break play or the wallet (no
    // lives, an interval of 0, a negative price, reward or score), keeps its built-in value with
    // a warning. Every line is logged with the source's name and handed back in `problems`.
    static GameConfiguration FromJsonText(const std::string& text, const std::string& source,
                                          std::vector<std::string>* problems = nullptr);
};

}  // namespace Vorrendal
