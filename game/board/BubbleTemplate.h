#pragma once
// The body every bubble template shares: a root on the "Bubble" layer with a circle collider,
// and child 0 holding the sprite with an animator that takes "Explode" and "Falling".

#include <string>

#include "engine/core/GameObject.h"

namespace Vorrendal {

struct BubbleTemplate {
    static constexpr float kRadius = 0.285f;
    // The painted bubble art fills 94% of its square: drawn this size, its sphere is the collider.
    static constexpr float kSpriteSize = 2 * kRadius / 0.94f;
    static constexpr const char* kLayer = "Bubble";
    // Drawing orders: the bubble, its cover, and overlays above both.
    static constexpr int kBubbleOrder = 1;
    static constexpr int kCoverOrder = 2;
    static constexpr int kOverlayOrder = 4;

    // Grid bubbles fall when they lose their hold; overlays go with the bubble they sit on.
    enum class Body { Grid, Overlay };

    // Root named `name`; the sprite child is named "Sprite". The caller adds the Bubble kind.
    static engine::GameObject* BuildBody(const std::string& name, const std::string& sprite, Body body = Body::Grid);
    // The body with the bubble kind on its root.
    template <class Kind> static Kind* Build(const std::string& name, const std::string& sprite) {
        return BuildBody(name, sprite)->AddComponent<Kind>();
    }
    // A cover: its sprite on the root, drawn over the bubble.
    template <class Cover> static engine::GameObject* BuildCover(const std::string& name, const std::string& sprite) {
        engine::GameObject* root = BuildSprite(name, sprite, kCoverOrder);
        root->AddComponent<Cover>();
        return root;
    }
    // A plain object with a sprite on it, for covers and parts of specials.
    static engine::GameObject* BuildSprite(const std::string& name, const std::string& sprite, int order,
                                           engine::GameObject* parent = nullptr);
};

}  // namespace Vorrendal
