#pragma once
// Fits the level scene to the screen each time a level record is loaded: the cameras show the
// level's full width, wide screens get side pillars and an inset HUD, tall screens an extra band
// above the top bar. Every fit starts from the layout recorded at the first one, so refitting the
// same level gives the same result.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class BubblePool;
struct LevelInfo;

class FixedAspectRatio : public engine::Component {
public:
    // True while the standard top bar is in use; the shooter fades the HUD top bar only then.
    static inline bool TopBarFade = true;
    // Half a tile while the extra band is in use, else 0; the timer levels' scroll subtracts it.
    static inline float scrollOffset = 0;

    // Set in the scene.
    engine::Vec2 targetAspectRatio{9, 16};
    float referenceOrthographicSize = 5.343792f;
    engine::Ref<engine::GameObject> HUDCanvasWrapper;
    std::vector<engine::Ref<engine::Camera>> Cameras;
    std::vector<engine::Ref<engine::GameObject>> Pillars;
    engine::Ref<engine::ui::RectTransform> LetterU;
    engine::Ref<engine::ui::RectTransform> LetterU2;
    // Where the tile size is measured; the first BubblePool of the scene when empty.
    engine::Ref<BubblePool> bubblePool;

    void AdjustAspectRatio(const LevelInfo& level);
    void DefaultLetterBox();
    // The screen's unsafe top strip in canvas units.
    float NotchedHeight() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void RecordLayout();
    void RestoreLayout();
    float MeasureTile() const;

    struct Recorded {
        bool done = false;
        float letterUHeight = 0;
        bool letterUActive = true;
        float letterU2Height = 0;
        engine::Vec2 letterU2Position{};
        engine::Color letterU2Color = engine::Color::White();
        engine::Vec2 wrapperOffsetMin{};
        engine::Vec2 wrapperOffsetMax{};
    } recorded_;
    bool reparented_ = false;
};

}  // namespace Vorrendal
