#pragma once
// An in-game booster fired from the launcher. The least version: each kind only names itself,
// takes nothing when it resolves, and its flight animations end at once.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/board/Bubble.h"
#include "game/data/IGBBubbleType.h"

namespace Vorrendal {

class FxPool;
class Level;

class IGBBubble : public Bubble {
public:
    static constexpr BubbleFamily kFamily = BubbleFamily::Booster;
    IGBBubble() : Bubble(kFamily) {}

    enum class IGBBubbleAnimationType : int32_t { idle = 0, aiming = 1, takeoff = 2, flying = 3 };

    IGBBubbleType Type = IGBBubbleType::ColorBomb;  // set by each kind's template

    // The booster's clip for the launcher's moment; for now only recorded.
    void playAnimation(IGBBubbleAnimationType animation) { playedAnimations.push_back(animation); }
    std::vector<IGBBubbleAnimationType> playedAnimations;

    // The bubbles this booster takes when it lands next to `touched`.
    virtual std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble);
    void ShowExplosionFx(FxPool* fxPool) override;
    // Started by a colour bomb's flight.
    engine::Routine setupRotationAnimation(std::vector<engine::Vec3> path);

    // Tests script what a booster takes, and read what it was handed.
    std::vector<engine::Ref<Bubble>> scriptedTargets;
    engine::Ref<Bubble> lastTouched;
    int explosionFxShown = 0;
};

class IGBColorBombBubble : public IGBBubble {};
class IGBRainbowBubble : public IGBBubble {};
class IGBHorizontalBombBubble : public IGBBubble {};
class IGBTapAndBlastBubble : public IGBBubble {};

// Carried by the tap-and-blast template beside its booster.
class HammerAnim : public engine::Component {
public:
    engine::Routine destroyPostAnimation();
};

class IGBBeamBubble : public IGBBubble {
public:
    engine::Routine destroyPostAnimation();
};

class IGBHook : public IGBBubble {
public:
    // Sets up the chain and claw along the outbound path.
    void PathVector(const std::vector<engine::Vec3>& path);
    engine::Routine runAnim();

    std::vector<engine::Vec3> path;
};

}  // namespace Vorrendal
