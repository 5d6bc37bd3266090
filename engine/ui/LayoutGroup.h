#pragma once
// Layout groups place the active children of their object (those with a rect transform) inside
// its rect, less the padding: in a row, in a column, or in a grid of equal cells. A child's own
// size is what it prefers; the group writes each child's anchors (top-left), position and size.
//
// A group lays out again when its children change (added, removed, activated or deactivated,
// reordered, resized), when its own rect or settings change, and when asked (SetLayoutDirty, or
// ForceRebuild at once). The UI applies pending layouts before it draws or hit-tests, so what a
// frame changed is in place for that frame's drawing and the next input step.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class World;
}

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Component {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p, dirty_ = true; }
    // Where the children sit when they do not fill the rect.
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a) { alignment_ = a, dirty_ = true; }

    // Lays out again at the next pass.
    void SetLayoutDirty() { dirty_ = true; }
    // Lays out now, this group and the groups below it, parents first.
    void ForceRebuild();

    // The pass the UI runs before drawing and hit testing: every active group in `world` that is
    // dirty or whose children changed, parents before children.
    static void RebuildDirty(World& world);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // The children laid out, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The rect less the padding, in the object's local units, y up.
    struct Inner {
        float left, top, width, height;
    };
    Inner InnerRect() const;
    // The size a child asks for: its own, or, while it still has the size the group gave it, the
    // size it had before (so a grown child shrinks back when room gets short).
    Vec2 PreferredSize(const RectTransform* child) const;
    // Places a child's rect at (x, y) from the top-left of the object's rect (y down), sized w x h.
    void Place(RectTransform* child, float x, float y, float w, float h);
    // 0, 0.5 or 1 across (left to right) and down (top to bottom).
    float AlignX() const;
    float AlignY() const;

    virtual void Arrange() = 0;
    bool dirty_ = true;

private:
    struct Mark {
        uint32_t index, generation;
        bool active;
        float w, h, px, py;
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> Signature() const;
    void Rebuild();

    struct Given {
        detail::HandleId child;
        Vec2 written, preferred;
    };

    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::vector<Mark> last_;
    std::vector<Given> given_;
};

// A row (horizontal) or a column (vertical). Each child keeps its size unless the group controls
// that axis; force-expand shares the spare room along the row (controlled children grow into it,
// the others sit in a wider slot by the alignment) and across it fills the height (or width).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s, dirty_ = true; }
    bool ChildControlWidth() const { return controlWidth_; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlSize(bool width, bool height) { controlWidth_ = width, controlHeight_ = height, dirty_ = true; }
    bool ChildForceExpandWidth() const { return expandWidth_; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpand(bool width, bool height) { expandWidth_ = width, expandHeight_ = height, dirty_ = true; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange() override;

private:
    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = false, controlHeight_ = false;
    bool expandWidth_ = true, expandHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Equal cells filled row by row from the top-left; the block of cells sits by the alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s, dirty_ = true; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s, dirty_ = true; }
    // Flexible fits as many columns as the width takes (at least one).
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c, int count = 1) { constraint_ = c, count_ = count < 1 ? 1 : count, dirty_ = true; }
    int ConstraintCount() const { return count_; }

protected:
    void Arrange() override;

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    Constraint constraint_ = Constraint::Flexible;
    int count_ = 1;
};

}  // namespace engine::ui
