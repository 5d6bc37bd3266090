#pragma once
// The beam booster: fired along the aim line, it blasts the band the aim collected and plays its
// shot clip where it stands.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Routine.h"
#include "game/play/IGBBubble.h"

namespace Vorrendal {

class IGBBeamBubble : public IGBBubble {
public:
    engine::SkeletonClip shoot;

    std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
    // Started by its flight: the shot clip and its sound, then back to the pool.
    engine::Routine destroyPostAnimation();

    static constexpr float kShootSeconds = 0.6f;

protected:
    // The launcher turns it to the shot's direction at take-off; every use starts upright.
    void OnActivated() override;
};

}  // namespace Vorrendal
