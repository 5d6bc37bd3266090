#pragma once
// Layout checks on UI objects by their rects on the screen: a control that leaves its panel, or
// two that cover each other, is a fault a player sees that no behaviour test notices.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// An object's rect on the screen, named for the failure messages.
struct UiBox {
    std::string what;
    engine::Vec2 min, max;
};

inline UiBox BoxOf(std::string what, const engine::GameObject* object) {
    const engine::ui::WorldCorners c = object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {std::move(what), {c.bottomLeft.x, c.bottomLeft.y}, {c.topRight.x, c.topRight.y}};
}

// Rects that only touch count as apart; half a unit covers rounding.
inline constexpr float kUiSlack = 0.5f;

inline void ExpectInside(const UiBox& box, const UiBox& area) {
    EXPECT_TRUE(box.min.x >= area.min.x - kUiSlack && box.max.x <= area.max.x + kUiSlack &&
                box.min.y >= area.min.y - kUiSlack && box.max.y <= area.max.y + kUiSlack)
        << box.what << " leaves " << area.what;
}

inline void ExpectApart(const std::vector<UiBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const UiBox& a = boxes[i];
            const UiBox& b = boxes[j];
            const bool apart = a.max.x <= b.min.x + kUiSlack || b.max.x <= a.min.x + kUiSlack ||
                               a.max.y <= b.min.y + kUiSlack || b.max.y <= a.min.y + kUiSlack;
            EXPECT_TRUE(apart) << a.what << " covers " << b.what;
        }
}

}  // namespace testing_support
