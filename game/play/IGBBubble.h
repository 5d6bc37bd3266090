#pragma once
// Base of the in-game boosters fired from the launcher. Each kind says in Resolve which bubbles it
// takes where it lands; the beam, tap-and-blast and hook act during their flight instead. The
// booster's own skeleton plays its spawn, idle and aiming clips while it waits in the launcher.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleTemplate.h"
#include "game/data/IGBBubbleType.h"

namespace Vorrendal {

class Level;

class IGBBubble : public Bubble {
public:
    static constexpr BubbleFamily kFamily = BubbleFamily::Booster;
    IGBBubble() : Bubble(kFamily) {}

    enum class IGBBubbleAnimationType : int32_t { idle = 0, aiming = 1, takeoff = 2, flying = 3 };

    engine::SkeletonClip spawn;
    engine::SkeletonClip idle;
    engine::SkeletonClip aiming;  // may be empty
    engine::Ref<engine::SkeletonAnimation> animator;  // none: no clip is played
    IGBBubbleType Type = IGBBubbleType::ColorBomb;    // set by each kind's template

    // The launcher's moments: loaded (idle), aiming, aim dropped (idle), take-off.
    void playAnimation(IGBBubbleAnimationType animation);
    // The bubbles this booster takes when it lands beside `touchedBubble`; none by default.
    virtual std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble);
    // Started by a colour bomb's flight; the bomb does not turn as it flies.
    engine::Routine setupRotationAnimation(std::vector<engine::Vec3> path);
    // The direction from start to end in degrees, 0 pointing up.
    static float getAngleBetweenPoints(engine::Vec3 start, engine::Vec3 end);

    // The booster's body: the painted "igb/<kind>" art drawn by a skeleton with the launcher clips.
    template <class Kind> static Kind* BuildTemplate(IGBBubbleType type) {
        Kind* kind = BubbleTemplate::Build<Kind>("IGBBubble_" + std::string(ToString(type)), SpriteName(type));
        kind->Type = type;
        kind->SetupSkeleton();
        return kind;
    }
    static std::string SpriteName(IGBBubbleType type) { return "igb/" + std::string(ToString(type)); }

    // Clip lengths of every booster skeleton, in seconds.
    static constexpr float kSpawnSeconds = 0.3f;
    static constexpr float kIdleSeconds = 1.2f;
    static constexpr float kAimingSeconds = 0.6f;

private:
    void SetupSkeleton();
};

}  // namespace Vorrendal

