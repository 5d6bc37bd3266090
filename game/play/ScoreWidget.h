#pragma once
// The HUD's score: the digits, a bar filling towards the third star's threshold in whole percent,
// the three threshold markers along it, and a star that flies onto each marker when its
// threshold is reached, once per attempt, and lights it until the attempt ends.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

// One threshold marker on the bar.
class ScoreStarWidget : public engine::Component {
public:
    engine::Ref<engine::ui::Image> Image;
    std::string OnSprite = "ui/star/full";
    std::string OffSprite = "ui/star/empty";

    void Activate();
    void Deactivate();

protected:
    void OnCreated() override;
};

class ScoreWidget : public engine::Component {
public:
    // Markers sit this far left of the point their threshold computes.
    static constexpr float kMarkerOffset = 165;

    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Image> progressBarImage;
    engine::Ref<ScoreStarWidget> star1Image, star2Image, star3Image;
    engine::Ref<engine::ParticleSystem> star1Particles, star2Particles, star3Particles;
    engine::Ref<engine::GameObject> animSprite1, animSprite2, animSprite3;
    bool com1 = false;
    bool com2 = false;
    int star1 = 0, star2 = 0, star3 = 0;
    bool star1Achieved = false, star2Achieved = false, star3Achieved = false;

    void Fill(int score1, int score2, int score3);
    void UpdateProgressBar(int score);
    // `value` as a whole percentage of the third threshold, worked out in 64 bits.
    int GetProgressValue(int value) const;

    // The latest totals it was told in this attempt, for the level's tools and tests.
    std::vector<int> shownScores;
    // The delay each fly-in of this attempt started with, in the order started.
    std::vector<float> flyInDelays;

private:
    void FlyIn(int k, float delay);
    // Star k's fly-in is over: the marker shows the lit star until the next Fill.
    void Landed(int k);
    static engine::Vec3 MarkerPosition(const ScoreStarWidget& marker);
    void PlaceMarkers();
};

}  // namespace Vorrendal
