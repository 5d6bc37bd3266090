/*
 * Turns the screen's shape into a camera size, side insets and a top band whenever GameScreen
 * raises LevelLoaded. AdjustAspectRatio compares the screen with targetAspectRatio: a ratio above
 * 1 keeps the reference camera size and narrows the HUD, otherwise the camera grows until the
 * level's width fits and the height gained becomes the band. DefaultLetterBox ends the fit where
 * no band is used. TopBarFade and scrollOffset are static, so the result is shared without a
 * reference to this component.
 */
#include "game/play/FixedAspectRatio.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BubblePool.h"
#include "game/board/LevelInfo.h"
#include "game/play/GameScreen.h"
#include "game/play/TileSize.h"

namespace Vorrendal {

namespace {

// The band reaches its full 214 canvas units at this camera size (a 20:9 screen).
constexpr float kFullBandSize = 6.6797f;
constexpr float kFullBand = 214;
constexpr float kWideHudShare = 1.024f;

float Height(const engine::ui::RectTransform& rect) { return rect.Rect().height; }

// Sets the rect's height whatever its anchors stretch it by.
void SetHeight(engine::ui::RectTransform& rect, float height) {
    // The size delta counts from the stretched size: under a parent 1920 high with anchors 0 to 1,
    // a height of 1800 needs a delta of -120.
    const float stretched = rect.ParentRect().height * (rect.AnchorMax().y - rect.AnchorMin().y);
    rect.SetSizeDelta({rect.SizeDelta().x, height - stretched});
}

void SetLocalHeight(engine::ui::RectTransform& rect, float y) {
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, y});
}

engine::ui::RectTransform* WrapperRect(const engine::Ref<engine::GameObject>& wrapper) {
    return wrapper ? wrapper->GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

void FixedAspectRatio::OnCreated() {
    GameScreen::LevelLoaded.Add(this, &FixedAspectRatio::AdjustAspectRatio);
}

// LevelLoaded is static and outlives this component, so the handler must be taken off here.
void FixedAspectRatio::OnDestroyed() { GameScreen::LevelLoaded.Remove(this, &FixedAspectRatio::AdjustAspectRatio); }

void FixedAspectRatio::RecordLayout() {
    if (recorded_.done) return;
    recorded_.done = true;
    if (LetterU) {
        recorded_.letterUHeight = Height(*LetterU);
        recorded_.letterUActive = LetterU->GetGameObject()->ActiveSelf();
    }
    if (LetterU2) {
        recorded_.letterU2Height = Height(*LetterU2);
        recorded_.letterU2Position = LetterU2->AnchoredPosition();
        if (auto* image = LetterU2->GetComponent<engine::ui::Image>()) recorded_.letterU2Color = image->GetColor();
    }
    if (engine::ui::RectTransform* wrapper = WrapperRect(HUDCanvasWrapper)) {
        recorded_.wrapperOffsetMin = wrapper->OffsetMin();
        recorded_.wrapperOffsetMax = wrapper->OffsetMax();
    }
}

void FixedAspectRatio::RestoreLayout() {
    if (LetterU) {
        SetHeight(*LetterU, recorded_.letterUHeight);
        LetterU->GetGameObject()->SetActive(recorded_.letterUActive);
    }
    if (LetterU2) {
        SetHeight(*LetterU2, recorded_.letterU2Height);
        LetterU2->SetAnchoredPosition(recorded_.letterU2Position);
        if (auto* image = LetterU2->GetComponent<engine::ui::Image>()) image->SetColor(recorded_.letterU2Color);
    }
    if (engine::ui::RectTransform* wrapper = WrapperRect(HUDCanvasWrapper)) {
        wrapper->SetOffsetMin(recorded_.wrapperOffsetMin);
        wrapper->SetOffsetMax(recorded_.wrapperOffsetMax);
    }
}

float FixedAspectRatio::MeasureTile() const {
    BubblePool* pool = bubblePool ? bubblePool.Get() : GetGameObject()->GetWorld().FindObjectOfType<BubblePool>();
    return TileSizeFromRadius(RedBubbleRadius(pool).value_or(0.0f));
}

void FixedAspectRatio::AdjustAspectRatio(const LevelInfo& level) {
    RecordLayout();
    // The tall branch adds to the height LetterU2 has at that moment; without this step the bar
    // would grow again with each level.
    RestoreLayout();
    // LoadLevel sets baseOrthographicSize before it raises LevelLoaded, so this is the size for
    // the level just loaded.
    referenceOrthographicSize = GameScreen::baseOrthographicSize;
    scrollOffset = 0;

    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    // Above 1 the screen is wider than the target: 3:4 against 9:16 gives 0.75 / 0.5625 = 1.33,
    // while 9:20 gives 0.8.
    const float r = (screenWidth / screenHeight) / (targetAspectRatio.x / targetAspectRatio.y);
    for (const auto& pillar : Pillars)
        if (pillar) pillar->SetActive(r > 1);

    if (r > 1) {
        for (const auto& camera : Cameras)
            if (camera) camera->SetOrthographicSize(referenceOrthographicSize);
        if (engine::ui::RectTransform* wrapper = WrapperRect(HUDCanvasWrapper)) {
            const float w = wrapper->Rect().width;
            // With a wrapper 1440 wide and r = 4/3 the HUD keeps 1.024 * 1440 / r = 1105.92, which
            // leaves 167.04 on each side.
            const float inset = (w - kWideHudShare * w / r) / 2;
            wrapper->SetOffsetMin({inset, wrapper->OffsetMin().y});
            wrapper->SetOffsetMax({-inset, wrapper->OffsetMax().y});
        }
        DefaultLetterBox();
        return;
    }

    const float tile = MeasureTile();
    const float size = tile * static_cast<float>(level.Columns) * 1.02f * (screenHeight / screenWidth) * 0.5f;
    for (const auto& camera : Cameras)
        if (camera) camera->SetOrthographicSize(size);
    const float c = referenceOrthographicSize;
    // The band grows in a straight line from 0 at the reference size to 214 at kFullBandSize. With
    // a reference of 5.3438, a 9:18 screen gives a size of 6.0118 and so a band of about 107.
    const float band = (size - c) / (kFullBandSize - c) * kFullBand;
    const float barHeight = LetterU2 ? Height(*LetterU2) : 0.0f;
    if (band < barHeight) {
        DefaultLetterBox();
        return;
    }

    scrollOffset = tile * 0.5f;
    if (!reparented_ && LetterU) {
        // The band's holder moves up one level, once: later fits find it there already.
        reparented_ = true;
        engine::GameObject* holder = LetterU->GetGameObject()->Parent();
        engine::GameObject* above = holder ? holder->Parent() : nullptr;
        if (above) holder->SetParent(above->Parent(), true);
    }
    // The extra height covers at least the notch. LetterU takes it when it is no shorter than
    // LetterU itself; otherwise LetterU is hidden and LetterU2 grows by it.
    const float extra = std::max(band - barHeight, NotchedHeight());
    if (LetterU && extra >= Height(*LetterU)) {
        SetHeight(*LetterU, extra);
        if (LetterU2) SetLocalHeight(*LetterU2, -extra);
    } else {
        if (LetterU) LetterU->GetGameObject()->SetActive(false);
        if (LetterU2) {
            SetLocalHeight(*LetterU2, 0);
            SetHeight(*LetterU2, Height(*LetterU2) + extra);
        }
    }
    TopBarFade = false;
}

void FixedAspectRatio::DefaultLetterBox() {
    if (LetterU) LetterU->GetGameObject()->SetActive(false);
    if (LetterU2) {
        if (auto* image = LetterU2->GetComponent<engine::ui::Image>()) image->SetColor({1, 1, 1, 0});
        SetLocalHeight(*LetterU2, -NotchedHeight());
    }
    TopBarFade = true;
}

float FixedAspectRatio::NotchedHeight() const {
    const engine::GameObject* wrapper = HUDCanvasWrapper.Get();
    const engine::GameObject* parent = wrapper ? wrapper->Parent() : nullptr;
    const auto* parentRect = parent ? parent->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!parentRect) return 0;
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    const engine::ScreenRect safe = engine::Screen::SafeArea();
    // What lies above the safe area, scaled to the canvas: a screen 2400 high with a safe area
    // 2256 high starting at 48 leaves 96, which is 76.8 on a canvas 1920 high.
    return (screenHeight - safe.height - safe.y) / screenHeight * parentRect->Rect().height;
}

}  // namespace Vorrendal
