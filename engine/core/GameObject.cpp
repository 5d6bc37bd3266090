/*
 * Keeps the scene tree consistent and derives world placement from it. SetParent changes the
 * parent link and both children lists together; a child that leaves may put a null hole in its old
 * parent's list, closed before that list is read by index. Only local position, rotation and scale
 * are stored, and world values are folded down from the root on each request. Changes to local
 * values or to the parent raise a shared edit counter, and changes of activity or parent are
 * passed on to the World.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Probes four slots from the home slot, wrapping at 16: home 14 tries 14, 15, 0, 1. Find stops at
// the first empty slot, so entries are overwritten but never emptied.
void detail::CastCache::Remember(const std::type_info* type, int32_t offset) {
    const size_t home = Home(type);
    for (size_t i = 0; i < kProbe; ++i) {
        Entry& e = entries[(home + i) % kSlots];
        if (!e.type || e.type == type) {
            e = {type, offset};
            return;
        }
    }
    // A full neighbourhood: its slots are given up in turn.
    entries[(home + evictions++ % kProbe) % kSlots] = {type, offset};
}

namespace {
Vec3 RotateZ(Vec3 v, float degrees) {
    // Unrotated vectors come back bit for bit, with no rounding from the trigonometry.
    if (degrees == 0) return v;
    const double r = degrees * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A zero scale has no inverse; giving 0 keeps infinities and NaN out of the local values.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag changes before the refresh, so ActiveInHierarchy already gives the new answer
    // during it.
    activeSelf_ = active;
    ++world_->hierarchyEdits_;
    world_->RefreshSubtree(this);
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    // Starts at the parent, so an object is not its own child, and a null ancestor gives false.
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

namespace {
// World placement of an object, folded down from its root the way Position, RotationZ and
// LossyScale derive it, so each value comes out exactly as they give it.
struct Pose {
    Vec3 position;
    float rotation;
    Vec3 scale;
    // Stricter than ==, since 0 and -0 differ here; a mismatch merely sends SetParent through the
    // full conversion.
    bool SameAs(const Pose& o) const { return std::memcmp(this, &o, sizeof(Pose)) == 0; }
};
// Padding bytes would hold arbitrary values and make equal poses differ.
static_assert(sizeof(Pose) == 7 * sizeof(float), "Pose is compared bytewise");

// The placement of o under a parent placed at p.
Pose Within(const Pose& p, const GameObject& o) {
    // Scale, then rotate, then move: local (1,0,0) under a parent at (10,0,0), turned 90 degrees
    // and scaled by 2, becomes (2,0,0), then (0,2,0), then (10,2,0).
    return {p.position + RotateZ(Vec3::Scale(p.scale, o.LocalPosition()), p.rotation),
            p.rotation + o.LocalRotationZ(), Vec3::Scale(p.scale, o.LocalScale())};
}

// Recurses once per ancestor and ends only because SetParent refuses cycles.
Pose WorldPose(const GameObject* o) {
    if (!o->Parent()) return {o->LocalPosition(), o->LocalRotationZ(), o->LocalScale()};
    return Within(WorldPose(o->Parent()), *o);
}
}  // namespace

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless, so it is refused before anything
    // changes.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("Cannot make '" + name_ + "' a child of itself or of its own child");
        return;
    }
    if (worldPositionStays) {
        // Pose{} has zero scale and is only a placeholder: the branches below use from and to only
        // where that parent exists.
        const Pose from = parent_ ? WorldPose(parent_) : Pose{};
        const Pose to = parent ? WorldPose(parent) : Pose{};
        // Between parents placed alike the local values already are the answer.
        if (!parent_ || !parent || !from.SameAs(to)) {
            const Pose world = parent_ ? Within(from, *this) : Pose{localPosition_, localRotationZ_, localScale_};
            if (!parent) {
                localPosition_ = world.position;
                localRotationZ_ = world.rotation;
                localScale_ = world.scale;
            } else {
                // Undoes Within in reverse order: world (10,2,0) under a parent at (10,0,0),
                // turned 90 degrees and scaled by 2, gives (0,2,0), then (2,0,0), then local
                // (1,0,0).
                const Vec3 d = RotateZ(world.position - to.position, -to.rotation);
                localPosition_ = {SafeDiv(d.x, to.scale.x), SafeDiv(d.y, to.scale.y), SafeDiv(d.z, to.scale.z)};
                localRotationZ_ = world.rotation - to.rotation;
                localScale_ = {SafeDiv(world.scale.x, to.scale.x), SafeDiv(world.scale.y, to.scale.y),
                               SafeDiv(world.scale.z, to.scale.z)};
            }
        }
    }
    // Must be read while the old parent is still linked.
    const bool wasActive = ActiveInHierarchy();
    // Removal relies on siblingIndex_, which AddChild overwrites, so the old parent goes first.
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    // Counted even when the local values stay, because the world values may have changed.
    ++transformEdits_;
    if (parent_) parent_->AddChild(this);
    ++world_->hierarchyEdits_;
    // A move that keeps the activity changes nobody's state, unless some already lag behind.
    if (!world_->InSync() || wasActive != ActiveInHierarchy()) world_->RefreshSubtree(this);
    // Comes last, when links, placement and activity are settled.
    world_->NotifyParentChanged(this);
}

void GameObject::AddChild(GameObject* child) {
    child->siblingIndex_ = children_.size();
    children_.push_back(child);
}

void GameObject::RemoveChild(GameObject* child) {
    const size_t index = child->siblingIndex_;
    if (index >= children_.size() || children_[index] != child) {
        // Not where it should be: keep the list sound rather than trust the index.
        CompactChildren();
        // With the holes closed, the erase shifts the children behind it, so all are renumbered.
        std::erase(children_, child);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->siblingIndex_ = i;
        return;
    }
    // Taking the last child also drops the holes before it, so the list never ends in a hole and
    // emptying it from the back leaves none.
    if (index + 1 == children_.size()) {
        children_.pop_back();
        while (!children_.empty() && !children_.back()) {
            children_.pop_back();
            --childHoles_;
        }
        return;
    }
    // The siblings keep their slots and indexes, so leaving costs no shifting.
    children_[index] = nullptr;
    // With no holes the stored position may be stale, so the first hole sets it outright; later
    // ones can only lower it.
    if (childHoles_++ == 0 || index < firstChildHole_) firstChildHole_ = index;
    // Bounded: a parent that gives and takes without ever being read stays at most half holes.
    if (childHoles_ > 32 && childHoles_ * 2 > children_.size()) CompactChildren();
}

void GameObject::CompactChildren() const {
    if (childHoles_ == 0) return;
    // Slots before the first hole are already right. [A, null, C, null, E] starts at 1, moves C to
    // 1 and E to 2, and shrinks to three.
    size_t out = firstChildHole_;
    for (size_t i = firstChildHole_; i < children_.size(); ++i) {
        GameObject* c = children_[i];
        if (!c) continue;
        c->siblingIndex_ = out;
        children_[out++] = c;
    }
    children_.resize(out);
    childHoles_ = 0;
    firstChildHole_ = 0;
}

GameObject* GameObject::GetChild(int index) const {
    const auto& children = Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)];
}

int GameObject::SiblingIndex() const {
    if (!parent_) {
        const auto roots = world_->RootObjects();
        // Roots have no stored index, so this is a linear search; a root not in the list reports
        // 0.
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    // Compaction may rewrite this object's siblingIndex_, so it must come before the read.
    parent_->CompactChildren();
    return static_cast<int>(siblingIndex_);
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their creation order
    parent_->CompactChildren();
    auto& s = parent_->children_;
    const size_t from = siblingIndex_;
    // The list holds at least this object, so the upper bound is never below 0.
    const size_t to = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(s.size()) - 1));
    // Rotating keeps the others in order: in [A, B, C, D], moving 0 to 2 gives [B, C, A, D], and
    // moving 3 to 1 gives [A, D, B, C].
    if (from < to)
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    s.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    else if (to < from)
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(to), s.begin() + static_cast<std::ptrdiff_t>(from),
                    s.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    // Only slots between the two positions changed owner.
    for (size_t i = std::min(from, to); i <= std::max(from, to); ++i) s[i]->siblingIndex_ = i;
}

void GameObject::SetAsLastSibling() {
    // The count is one past the last index, and the clamp brings it back.
    if (parent_) SetSiblingIndex(parent_->ChildCount());
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->Children()) {
            // The first child of that name wins without backtracking: if only a second "a" holds
            // "b", the path "a/b" finds nothing.
            if (child->name_ == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this object and gives null; "a/" still gives a.
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

Vec3 GameObject::Position() const { return parent_ ? WorldPose(this).position : localPosition_; }

void GameObject::SetPosition(Vec3 world) {
    // On an axis where the parent's world scale is 0 the local value becomes 0, whatever was
    // asked.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    ++transformEdits_;
}

float GameObject::RotationZ() const { return parent_ ? WorldPose(this).rotation : localRotationZ_; }

void GameObject::SetRotationZ(float degrees) {
    // Asking for 90 under a parent at 30 stores 60; angles are not wrapped to one turn.
    localRotationZ_ = parent_ ? degrees - parent_->RotationZ() : degrees;
    ++transformEdits_;
}

Vec3 GameObject::LossyScale() const { return parent_ ? WorldPose(this).scale : localScale_; }

Vec3 GameObject::TransformPoint(Vec3 local) const {
    const Pose p = WorldPose(this);
    return p.position + RotateZ(Vec3::Scale(p.scale, local), p.rotation);
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    const Pose p = WorldPose(this);
    // The reverse of TransformPoint: move back, turn back, then divide by the scale.
    const Vec3 d = RotateZ(world - p.position, -p.rotation);
    return {SafeDiv(d.x, p.scale.x), SafeDiv(d.y, p.scale.y), SafeDiv(d.z, p.scale.z)};
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The component must not be null. Its owner is set before the World hears of it, and raw stays
    // valid because moving the unique_ptr does not move the component.
    raw->gameObject_ = this;
    deafToParents_ = false;
    components_.push_back(std::move(component));
    world_->OnComponentAttached(raw);
    return raw;
}

}  // namespace engine
