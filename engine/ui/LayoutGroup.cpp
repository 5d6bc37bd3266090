/*
 * Keeps a list of active layout groups and, in a pass over one world, arranges those that are
 * dirty or whose signature differs from the one stored after their last layout. Arrange is the
 * step each kind of group supplies: it reads the children's preferred sizes, works out positions
 * from the top-left with y down, and hands each child to Place. Place writes the rect and
 * remembers the size the child had asked for, so that a stretched size is not taken for a wish at
 * the next layout. Groups run from shallow to deep, because a parent may resize the rect its child
 * group works in.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Active groups, for the pass before drawing. Main thread.
std::vector<Ref<LayoutGroup>>& Live() {
    static std::vector<Ref<LayoutGroup>> groups;
    return groups;
}

// Counts the object itself: a root is 1, null is 0.
int Depth(const GameObject* o) {
    int d = 0;
    for (; o; o = o->Parent()) ++d;
    return d;
}

// Reads the anchor's value as a cell in a grid of three columns: value 5 is column 2 and row 1,
// giving 1 across and 0.5 down.
float Column(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float Row(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

void LayoutGroup::OnActivated() {
    Live().emplace_back(this);
    // Forces a layout at the next pass, whatever signature was stored before.
    dirty_ = true;
}

void LayoutGroup::OnDeactivated() {
    // Also sweeps out references whose group is gone. Running it twice, on deactivation and again
    // on destruction, does no harm.
    std::erase_if(Live(), [this](const Ref<LayoutGroup>& g) { return g.Get() == this || !g; });
}

void LayoutGroup::OnDestroyed() { OnDeactivated(); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : GetGameObject()->Children())
        if (child->ActiveSelf() && !child->IsDestroyRequested())
            if (auto* rt = child->GetComponent<RectTransform>(); rt && rt->Enabled()) out.push_back(rt);
    return out;
}

LayoutGroup::Inner LayoutGroup::InnerRect() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    const UiRect r = rt ? rt->Rect() : UiRect{};
    // Left and top are offsets from the rect's own corner, as Place expects. A width of 300 with
    // padding 10 and 20 leaves 270; padding larger than the rect gives a negative size.
    return {padding_.left, padding_.top, r.width - padding_.left - padding_.right, r.height - padding_.top - padding_.bottom};
}

Vec2 LayoutGroup::PreferredSize(const RectTransform* child) const {
    const Vec2 now = child->Rect().Size();
    const detail::HandleId id = child->Handle();
    // A size that still equals what the group wrote is the group's doing, so the remembered wish
    // counts. A child of 80 stretched to 120 still asks for 80; if other code then makes it 100,
    // the match fails and it asks for 100.
    for (const Given& g : given_)
        if (g.child.index == id.index && g.child.generation == id.generation && g.written == now) return g.preferred;
    return now;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) {
    // Must be read before the record is replaced and the size overwritten, or the child's own wish
    // would be lost.
    const Vec2 preferred = PreferredSize(child);
    const detail::HandleId id = child->Handle();
    std::erase_if(given_, [id](const Given& g) { return g.child.index == id.index && g.child.generation == id.generation; });
    given_.push_back({id, {w, h}, preferred});
    const Vec2 pivot = child->Pivot();
    // With both anchors on one point the size delta is the size itself, which is what lets
    // PreferredSize compare it with the written one.
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta({w, h});
    // Moves from the top-left corner to the pivot and flips y, as pivots count from the bottom. At
    // (10, 20), sized 100 x 40 with a centred pivot, the result is (60, -40).
    child->SetAnchoredPosition({x + pivot.x * w, -(y + (1 - pivot.y) * h)});
}

float LayoutGroup::AlignX() const { return Column(alignment_); }
float LayoutGroup::AlignY() const { return Row(alignment_); }

std::vector<LayoutGroup::Mark> LayoutGroup::Signature() const {
    std::vector<Mark> marks;
    const RectTransform* own = GetComponent<RectTransform>();
    const UiRect r = own ? own->Rect() : UiRect{};
    // The group's own size comes first, then one mark per child in sibling order, so a reorder
    // shows as a difference too. Pivots are included because the position Place writes depends on
    // them.
    marks.push_back({0, 0, true, r.width, r.height, 0, 0});
    for (GameObject* child : GetGameObject()->Children()) {
        const RectTransform* rt = child->GetComponent<RectTransform>();
        const UiRect c = rt ? rt->Rect() : UiRect{};
        const Vec2 p = rt ? rt->Pivot() : Vec2{};
        const detail::HandleId id = child->Handle();
        marks.push_back({id.index, id.generation, child->ActiveSelf() && !child->IsDestroyRequested(), c.width,
                         c.height, p.x, p.y});
    }
    return marks;
}

void LayoutGroup::Rebuild() {
    if (!GetComponent<RectTransform>()) return;
    // Forget children that left.
    std::erase_if(given_, [](const Given& g) { return detail::ResolveHandle(g.child) == nullptr; });
    Arrange();
    dirty_ = false;
    // Taken after Arrange, which resizes children; a signature from before would differ at the
    // next pass and cause another layout.
    last_ = Signature();
}

void LayoutGroup::ForceRebuild() {
    std::vector<LayoutGroup*> groups = GetGameObject()->GetComponentsInChildren<LayoutGroup>();
    std::stable_sort(groups.begin(), groups.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
        return Depth(a->GetGameObject()) < Depth(b->GetGameObject());
    });
    for (LayoutGroup* g : groups)
        if (g->IsActiveAndEnabled()) g->Rebuild();
}

void LayoutGroup::RebuildDirty(World& world) {
    std::vector<LayoutGroup*> groups;
    for (const Ref<LayoutGroup>& ref : Live())
        if (LayoutGroup* g = ref.Get(); g && g->IsActiveAndEnabled() && &g->GetGameObject()->GetWorld() == &world)
            groups.push_back(g);
    // Parents first: a child group's rect may be what its parent just wrote.
    std::stable_sort(groups.begin(), groups.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
        return Depth(a->GetGameObject()) < Depth(b->GetGameObject());
    });
    for (LayoutGroup* g : groups)
        if (g->dirty_ || g->Signature() != g->last_) g->Rebuild();
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Inner in = InnerRect();
    // From here on main is the axis the children line up on and cross the other one; only the
    // Place calls turn them back into x and y.
    const int main = vertical_ ? 1 : 0;
    const float innerMain = main ? in.height : in.width;
    const float innerCross = main ? in.width : in.height;
    const bool controlMain = main ? controlHeight_ : controlWidth_;
    const bool controlCross = main ? controlWidth_ : controlHeight_;
    const bool expandMain = main ? expandHeight_ : expandWidth_;
    const bool expandCross = main ? expandWidth_ : expandHeight_;
    const float alignMain = main ? AlignY() : AlignX();
    const float alignCross = main ? AlignX() : AlignY();

    std::vector<Vec2> sizes;
    float total = spacing_ * static_cast<float>(children.size() - 1);
    for (const RectTransform* c : children) {
        const Vec2 s = PreferredSize(c);
        sizes.push_back(s);
        total += main ? s.y : s.x;
    }
    const float spare = innerMain - total;
    // Only positive spare room is shared. Children of 80 and 100 with spacing 20 in 300 leave 100,
    // so the slots become 130 and 150 and end exactly at 300.
    const bool share = expandMain && spare > 0;
    const float slotExtra = share ? spare / static_cast<float>(children.size()) : 0;
    // Unshared room goes in front by the alignment. When the children overflow, spare is negative,
    // so a centred row sticks out equally at both ends.
    float pos = (main ? in.top : in.left) + (share ? 0 : spare * alignMain);
    for (size_t i = 0; i < children.size(); ++i) {
        const float ownMain = main ? sizes[i].y : sizes[i].x;
        const float ownCross = main ? sizes[i].x : sizes[i].y;
        const float slot = ownMain + slotExtra;
        const float sizeMain = controlMain ? slot : ownMain;
        // A child that is not controlled keeps its size and sits within its slot: 80 in a slot of
        // 130, centred, starts 25 in.
        const float atMain = pos + (slot - sizeMain) * alignMain;
        // Stretching across needs both control and expand, and does not shrink the child below the
        // size it asks for.
        const float sizeCross = controlCross && expandCross ? std::max(innerCross, ownCross) : ownCross;
        const float atCross = (main ? in.left : in.top) + (innerCross - sizeCross) * alignCross;
        if (main)
            Place(children[i], atCross, atMain, sizeCross, sizeMain);
        else
            Place(children[i], atMain, atCross, sizeMain, sizeCross);
        pos += slot + spacing_;
    }
}

void GridLayoutGroup::Arrange() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const Inner in = InnerRect();
    const int n = static_cast<int>(children.size());
    int columns = 1;
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        columns = count_;
        break;
    case Constraint::FixedRowCount:
        // Rounds up: 7 children in 3 rows need 3 columns. The setter keeps count_ at 1 or more, so
        // the division holds.
        columns = (n + count_ - 1) / count_;
        break;
    case Constraint::Flexible: {
        const float step = cellSize_.x + spacing_.x;
        // One spacing is added to the width because the last cell has none after it: width 320,
        // cells of 100 and spacing 10 give 330 / 110 = 3. The small term keeps rounding from
        // losing a column that just fits.
        columns = step > 0 ? static_cast<int>(std::floor((in.width + spacing_.x) / step + 1e-4f)) : n;
        break;
    }
    }
    // Holding columns to the number of children makes the block only as wide as the cells in use,
    // so alignment centres what is there.
    columns = std::clamp(columns, 1, n);
    const int rows = (n + columns - 1) / columns;
    const float blockW = static_cast<float>(columns) * cellSize_.x + static_cast<float>(columns - 1) * spacing_.x;
    const float blockH = static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y;
    // The block is aligned as a whole; a last row that is not full still starts at its left edge.
    const float x0 = in.left + (in.width - blockW) * AlignX();
    const float y0 = in.top + (in.height - blockH) * AlignY();
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        Place(children[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize_.x + spacing_.x),
              y0 + static_cast<float>(row) * (cellSize_.y + spacing_.y), cellSize_.x, cellSize_.y);
    }
}

}  // namespace engine::ui
