#pragma once
// An orthographic camera looking down -z at its object's position. The view is
// 2 x OrthographicSize world units high and Aspect times that wide, mapped onto the logical
// screen (engine::Screen), x right and y up from its bottom-left corner.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera, on an active object tagged "MainCamera"; null when none.
    static Camera* Main();
    // Every camera in existence, oldest first (enabled or not).
    static const std::vector<Camera*>& All();

    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Half the view height, in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height; the screen's shape unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    // Cameras draw in rising depth, each over the one before; the first one's clear colour fills
    // the frame.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color ClearColor() const { return clearColor_; }
    void SetClearColor(Color c) { clearColor_ = c; }
    // Object layers this camera draws; empty draws every layer.
    const std::vector<std::string>& CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::vector<std::string> layers) { cullingMask_ = std::move(layers); }
    bool Sees(const std::string& layer) const;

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
    Color clearColor_{24 / 255.0f, 28 / 255.0f, 48 / 255.0f, 1};
    std::vector<std::string> cullingMask_;
};

}  // namespace engine
