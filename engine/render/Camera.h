#pragma once
// An orthographic camera looking down -z at its object's position. The view is
// 2 x OrthographicSize world units high and Aspect times that wide, mapped onto the logical
// screen (engine::Screen), x right and y up from its bottom-left corner.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera, on an active object tagged "MainCamera"; null when none.
    static Camera* Main();

    // Half the view height, in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height; the screen's shape unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    int PixelWidth() const;
    int PixelHeight() const;

    // Screen x and y in pixels; z is the world distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: z gives the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

private:
    float orthographicSize_ = 5;
    float aspect_ = 0;  // 0: follow the screen
    float depth_ = 0;
};

}  // namespace engine
