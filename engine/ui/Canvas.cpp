/*
 * Works out where a canvas sits, how many units it spans and which camera draws it. Mode, camera
 * and scale of a nested canvas come from the topmost canvas, found by walking up the parents.
 * PlaceOnScreen turns the scale factor and the camera's view into a position and a local scale,
 * while EmitQuads and DrawnBy decide what a camera gets to draw.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    // The walk does not stop at the first canvas found: the last one, nearest the top, wins, even
    // with plain objects in between.
    for (const GameObject* o = GetGameObject()->Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

const Camera* Canvas::ViewCamera() const {
    const Canvas* root = RootCanvas();
    const Camera* camera = root->camera_.Get();
    // An inactive camera counts as none, so a camera canvas falls back to overlay and a world
    // canvas to the main camera.
    if (camera && !camera->IsActiveAndEnabled()) camera = nullptr;
    switch (root->renderMode_) {
    case CanvasRenderMode::ScreenSpaceOverlay: return nullptr;
    case CanvasRenderMode::ScreenSpaceCamera: return camera;
    case CanvasRenderMode::WorldSpace: return camera ? camera : Camera::Main();
    }
    return nullptr;
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = RootCanvas()->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor() : 1.0f;
}

Vec2 Canvas::CanvasSize() const {
    const float scale = ScaleFactor();
    // A 540 x 960 screen at scale 0.5 gives 1080 x 1920 canvas units.
    return Vec2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} / scale;
}

bool Canvas::FillsScreen() const { return renderMode_ != CanvasRenderMode::WorldSpace && IsRootCanvas(); }

void Canvas::PlaceOnScreen() const {
    GameObject* o = GetGameObject();
    const float scale = ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Placed in world terms, so a parent without a canvas cannot shift the screen's rect.
    Vec3 center{w / 2, h / 2, 0};
    Vec2 perPixel{1, 1};
    if (const Camera* camera = renderMode_ == CanvasRenderMode::ScreenSpaceCamera ? ViewCamera() : nullptr) {
        // The camera's view in world units: one logical pixel is this much world.
        center = camera->ScreenToWorldPoint({w / 2, h / 2, planeDistance_});
        // This point is one pixel further on both axes, so its offset from the centre is the world
        // size of a pixel.
        const Vec3 corner = camera->ScreenToWorldPoint({w / 2 + 1, h / 2 + 1, planeDistance_});
        perPixel = {corner.x - center.x, corner.y - center.y};
    }
    o->SetPosition(center);
    o->SetRotationZ(0);
    const Vec3 parentScale = o->Parent() ? o->Parent()->LossyScale() : Vec3::One();
    const float sx = scale * perPixel.x, sy = scale * perPixel.y;
    // The parent's scale is divided out because it multiplies the local one: a wanted 0.5 under a
    // parent scaled by 2 needs 0.25. A parent scale of 0 is not divided by.
    o->SetLocalScale({parentScale.x ? sx / parentScale.x : sx, parentScale.y ? sy / parentScale.y : sy, 1});
}

bool Canvas::DrawsAsOverlay() const {
    const Canvas* root = RootCanvas();
    return root->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay ||
           (root->renderMode_ == CanvasRenderMode::ScreenSpaceCamera && !ViewCamera());
}

void Canvas::EmitQuads(QuadSink& sink) const {
    if (!IsSortingUnit() || DrawsAsOverlay()) return;
    UiSystem::EmitCanvas(*this, sink);
}

bool Canvas::DrawnBy(const Camera& camera) const {
    switch (RootCanvas()->renderMode_) {
    case CanvasRenderMode::ScreenSpaceOverlay: return false;
    // Without a live camera ViewCamera is null and no camera matches, which agrees with
    // DrawsAsOverlay being true then.
    case CanvasRenderMode::ScreenSpaceCamera: return ViewCamera() == &camera;
    case CanvasRenderMode::WorldSpace: return true;
    }
    return false;
}

float CanvasScaler::ScaleFactor() const {
    if (reference_.x <= 0 || reference_.y <= 0) return 1.0f;
    const float sx = static_cast<float>(Screen::Width()) / reference_.x;
    const float sy = static_cast<float>(Screen::Height()) / reference_.y;
    // A 1080 x 2400 screen against 1080 x 1920 has ratios 1 and 1.25 and takes 1.
    const float scale = std::min(sx, sy);
    // CanvasSize divides by this, so a screen without size must not yield 0.
    return scale > 0 ? scale : 1.0f;
}

}  // namespace engine::ui
