/*
 * Registers each camera for as long as it lives and converts points between world space and the
 * logical screen. Both conversions read the object's position and the screen size afresh, so they
 * follow moves and resizes. They need a camera that is attached to an object.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// Non-owning pointers, built on first use so a camera constructed during static initialisation
// still finds the list.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }
const std::vector<Camera*>& Camera::All() { return Cameras(); }

Camera* Camera::Main() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    // The camera list is in creation order, so this needs no walk over every object.
    for (Camera* camera : Cameras()) {
        const GameObject* object = camera->GetGameObject();
        // The list spans all worlds, so cameras of another world are passed over.
        if (object && &object->GetWorld() == world && camera->Enabled() && object->ActiveInHierarchy() &&
            object->Tag() == kMainCameraTag)
            return camera;
    }
    return nullptr;
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

bool Camera::Sees(const std::string& layer) const {
    if (cullingMask_.empty()) return true;
    for (const std::string& l : cullingMask_)
        if (l == layer) return true;
    return false;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

// The vertical scale multiplies before it divides, so whole world steps land on whole pixels.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = GetGameObject()->Position();
    const float halfW = static_cast<float>(PixelWidth()) / 2;
    const float halfH = static_cast<float>(PixelHeight()) / 2;
    // Without a set aspect both axes share one scale: at size 5 on 1080 x 1920 it is 960 / 5 = 192
    // pixels per unit, so a point 1 unit right of the eye lands at 540 + 192 = 732. A set aspect
    // of 1 gives 540 / 5 = 108 across instead.
    const float x = aspect_ > 0 ? (world.x - eye.x) * halfW / (orthographicSize_ * aspect_)
                                : (world.x - eye.x) * halfH / orthographicSize_;
    const float y = (world.y - eye.y) * halfH / orthographicSize_;
    return {halfW + x, halfH + y, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = GetGameObject()->Position();
    const float halfW = static_cast<float>(PixelWidth()) / 2;
    const float halfH = static_cast<float>(PixelHeight()) / 2;
    // Undoes the mapping above: (732 - 540) * 5 / 960 = 1 unit right of the eye.
    const float x = aspect_ > 0 ? (screen.x - halfW) * (orthographicSize_ * aspect_) / halfW
                                : (screen.x - halfW) * orthographicSize_ / halfH;
    const float y = (screen.y - halfH) * orthographicSize_ / halfH;
    return {eye.x + x, eye.y + y, eye.z + screen.z};
}

}  // namespace engine
