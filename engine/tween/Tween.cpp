/*
 * Makes the tweens and carries out what their handles ask for. A factory builds a node, usually
 * from a getter and a setter that reach the object through a Ref, and Adopt gives it its target
 * and registers it with the current manager. The handle methods lock the node for each call and do
 * nothing once it is gone. Playing, settings and callbacks are fields of the node, so all handles
 * to one tween share them. Once a tween is inside a sequence, the controls other than Kill, and
 * the settings that would change its slot, are refused with a warning.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
// The awaiter sets its routine's wait the way the core's own awaiters do.
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenNode.h"
#include "engine/tween/detail/Tweeners.h"

namespace engine {

namespace {

const LogArea& Area() {
    static const LogArea area("Tween: ");
    return area;
}

using Node = std::shared_ptr<detail::TweenNode>;

// Members run with their sequence; only Kill reaches them.
detail::TweenNode* TopLevel(const Node& node, const char* what) {
    // A missing or killed tween is no mistake of the caller, so this case gives no warning.
    if (!node || node->killed) return nullptr;
    if (node->parent) {
        Area().Warning(std::string(what) + " ignored: the tween is inside a sequence, control the sequence");
        return nullptr;
    }
    return node.get();
}

// Where it sits in a sequence's timeline is fixed once it is inside one.
detail::TweenNode* Shapeable(const Node& node, const char* what) {
    if (!node) return nullptr;
    if (node->parent) {
        Area().Warning(std::string(what) + " ignored: the tween is inside a sequence already");
        return nullptr;
    }
    return node.get();
}

// Tells an awaiter when to stop waiting. A tween that was killed or destroyed counts as finished,
// as does one that completed and still exists; otherwise a routine could wait for ever.
bool Finished(const std::weak_ptr<detail::TweenNode>& weak) {
    const Node node = weak.lock();
    return !node || node->complete || !node->Alive();
}

// An empty function becomes a null callback, so setting one removes the callback set before.
detail::TweenNode::Callback ToCallback(std::function<void()> fn) {
    return fn ? MakePooled<std::function<void()>>(std::move(fn)) : nullptr;
}

// The cast is needed because a Ref is made from a non-const pointer, while the callers take const
// ones.
Ref<Object> RefTo(const Object* object) { return Ref<Object>(const_cast<Object*>(object)); }

double NonNegative(float seconds) { return std::max(seconds, 0.0f); }

// ---- Transform parts the object tweens drive ----

enum class Part { Position, LocalPosition, Scale };

// Scale has only its local form here; position has both.
Vec3 Read(const GameObject& o, Part part) {
    switch (part) {
    case Part::Position: return o.Position();
    case Part::LocalPosition: return o.LocalPosition();
    case Part::Scale: return o.LocalScale();
    }
    return {};
}

void Write(GameObject& o, Part part, Vec3 v) {
    switch (part) {
    case Part::Position: o.SetPosition(v); break;
    case Part::LocalPosition: o.SetLocalPosition(v); break;
    case Part::Scale: o.SetLocalScale(v); break;
    }
}

// Drives all three components of one transform part. A null object gives a null node, which Adopt
// reports. The lambdas hold a Ref and look the object up on each call: once it is gone, the getter
// gives zero and the setter does nothing.
Node VectorNode(GameObject* object, Part part, Vec3 to, float seconds) {
    if (!object) return nullptr;
    const Ref<GameObject> ref(object);
    return MakePooled<detail::ValueTweener<Vec3>>(
        [ref, part] {
            const GameObject* o = ref.Get();
            return o ? Read(*o, part) : Vec3{};
        },
        [ref, part](Vec3 v) {
            if (GameObject* o = ref.Get()) Write(*o, part, v);
        },
        to, detail::ValueForm::To, NonNegative(seconds));
}

// Drives one component and leaves the other two as they are.
Node AxisNode(GameObject* object, Part part, float Vec3::*axis, float to, float seconds) {
    if (!object) return nullptr;
    const Ref<GameObject> ref(object);
    return MakePooled<detail::ValueTweener<float>>(
        [ref, part, axis] {
            const GameObject* o = ref.Get();
            return o ? Read(*o, part).*axis : 0.0f;
        },
        [ref, part, axis](float x) {
            GameObject* o = ref.Get();
            if (!o) return;
            // The vector is read again on each write, so tweens on different axes of one object
            // can run together. With the object at (1, 2, 3), an x of 5 writes (5, 2, 3); a y that
            // another tween has just set is kept.
            Vec3 v = Read(*o, part);
            v.*axis = x;
            Write(*o, part, v);
        },
        to, detail::ValueForm::To, NonNegative(seconds));
}

// Turns around Z only, in local or world space. Relative adds the degrees to the start angle
// through ValueForm::By; the other modes treat them as the angle to end at.
Node AngleNode(GameObject* object, bool local, float degrees, float seconds, RotateMode mode) {
    if (!object) return nullptr;
    const Ref<GameObject> ref(object);
    auto node = MakePooled<detail::ValueTweener<float>>(
        [ref, local] {
            const GameObject* o = ref.Get();
            return o ? (local ? o->LocalRotationZ() : o->RotationZ()) : 0.0f;
        },
        [ref, local](float z) {
            GameObject* o = ref.Get();
            if (!o) return;
            if (local)
                o->SetLocalRotationZ(z);
            else
                o->SetRotationZ(z);
        },
        degrees, mode == RotateMode::Relative ? detail::ValueForm::By : detail::ValueForm::To, NonNegative(seconds));
    // Set while the node is still private to this function, before the manager knows it.
    if (mode == RotateMode::Shortest) node->SetShortestAngle();
    return node;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control and queries

void TweenHandle::Play() {
    // Locked into a local, so the raw pointer from TopLevel stays valid until the method returns.
    // The other control methods do the same.
    const Node node = Lock();
    if (detail::TweenNode* n = TopLevel(node, "Play")) n->playing = true;
}

void TweenHandle::Pause() {
    const Node node = Lock();
    if (detail::TweenNode* n = TopLevel(node, "Pause")) n->playing = false;
}

void TweenHandle::Kill(bool complete) {
    const Node node = Lock();
    // Killing twice has no further effect.
    if (!node || node->killed) return;
    // For a member the complete argument is ignored: the flag is set and nothing else happens
    // here.
    if (node->parent)
        node->killed = true;  // its sequence skips it from now on
    else
        node->Kill(complete);
}

void TweenHandle::Complete() {
    const Node node = Lock();
    // Passed to the node as a request instead of moving the tween here; Restart and Rewind work
    // the same way.
    if (detail::TweenNode* n = TopLevel(node, "Complete")) n->Request(detail::TweenNode::Pending::Complete);
}

void TweenHandle::Restart() {
    const Node node = Lock();
    if (detail::TweenNode* n = TopLevel(node, "Restart")) n->Request(detail::TweenNode::Pending::Restart);
}

void TweenHandle::Rewind() {
    const Node node = Lock();
    if (detail::TweenNode* n = TopLevel(node, "Rewind")) n->Request(detail::TweenNode::Pending::Rewind);
}

bool TweenHandle::IsActive() const {
    const Node node = Lock();
    // Unlike IsPlaying, this ignores pausing and completion.
    return node && node->Alive();
}

bool TweenHandle::IsPlaying() const {
    const Node node = Lock();
    if (!node || !node->Alive() || node->complete) return false;
    // A member plays only if every sequence around it plays too: inside a paused sequence it
    // reports false although its own flag is set. Whether the play head has reached it is not
    // considered.
    for (const detail::TweenNode* n = node.get(); n; n = n->parent)
        if (!n->playing) return false;
    return true;
}

bool TweenHandle::IsComplete() const {
    const Node node = Lock();
    // False for a tween that no longer exists, even if it ran to its end. Code that waits for an
    // end needs the wider test in Finished.
    return node && node->complete;
}

float TweenHandle::Elapsed() const {
    const Node node = Lock();
    // The position within the current pass, so it is no running total over the loops.
    return node ? static_cast<float>(node->passPos) : 0.0f;
}

float TweenHandle::Duration() const {
    const Node node = Lock();
    return node ? static_cast<float>(node->PassDuration()) : 0.0f;
}

// A tween that has already ended lets the routine go on without suspending.
bool TweenHandle::Awaiter::await_ready() const noexcept { return Finished(node); }

// The condition keeps its own weak copy of the node, so it does not depend on the awaiter, and
// waiting does not keep the tween alive.
void TweenHandle::Awaiter::await_suspend(Routine::Handle h) const {
    // A tween ending in this frame's tween phase resumes its routine in this frame.
    WaitForCondition(h, [weak = node] { return Finished(weak); }, true);
}

// ---------------------------------------------------------------------------------------------
// Settings

void TweenHandle::SetDelayImpl(float seconds) {
    // The delay is part of the length a sequence measures on insertion, so it must be set before
    // the tween is added to one.
    if (detail::TweenNode* n = Shapeable(Lock(), "SetDelay")) n->delay = NonNegative(seconds);
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    detail::TweenNode* n = Shapeable(Lock(), "SetLoops");
    if (!n) return;
    // Any negative count becomes -1, the endless loop, and 0 becomes 1: -3 gives -1, 0 gives 1 and
    // 4 stays 4.
    n->loops = loops < 0 ? -1 : std::max(loops, 1);
    n->loopType = type;
}

void TweenHandle::SetEaseImpl(Ease ease) {
    // Allowed inside a sequence too, since an ease changes the values along the way but not the
    // length of the slot.
    if (const Node node = Lock()) node->ease = ease;
}

void TweenHandle::SetUnscaledImpl(bool unscaled) {
    if (const Node node = Lock()) node->unscaled = unscaled;
}

void TweenHandle::SetAutoKillImpl(bool autoKill) {
    if (const Node node = Lock()) node->autoKill = autoKill;
}

void TweenHandle::SetLinkImpl(const Object* link) {
    if (const Node node = Lock()) {
        node->link = RefTo(link);
        // Kept apart from the ref, which looks empty both when no link was set and when the linked
        // object is gone.
        node->hasLink = link != nullptr;
    }
}

void TweenHandle::SetTargetImpl(const Object* target) {
    if (const Node node = Lock()) {
        node->target = RefTo(target);
        node->hasTarget = target != nullptr;
        // The tween was registered under its earlier target, so the manager has to hear of the
        // change, and only after the new target is in place.
        if (TweenManager* manager = TweenManager::Current()) manager->NoteRetargeted(node);
    }
}

void TweenHandle::OnUpdateImpl(std::function<void()> fn) {
    if (const Node node = Lock()) node->onUpdate = ToCallback(std::move(fn));
}

void TweenHandle::OnStepCompleteImpl(std::function<void()> fn) {
    if (const Node node = Lock()) node->onStepComplete = ToCallback(std::move(fn));
}

void TweenHandle::OnCompleteImpl(std::function<void()> fn) {
    if (const Node node = Lock()) node->onComplete = ToCallback(std::move(fn));
}

Tween& Tween::SetRelative(bool relative) {
    const Node node = Lock();
    if (!node) return *this;
    // Once the start value has been captured, it is too late to change what the end value means.
    if (node->captured)
        Area().Warning("SetRelative ignored: the tween already started");
    else if (!node->SetRelative(relative))
        Area().Warning("SetRelative ignored: this kind of tween has no relative form");
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Making tweens

Tween Tween::Adopt(std::shared_ptr<detail::TweenNode> node, const Object* target, const char* what) {
    // A factory given a null object passes a null node, so this one check reports the mistake for
    // all of them, with the name of the call.
    if (!node) {
        Area().Error(std::string(what) + " needs an object");
        return {};
    }
    TweenManager* manager = TweenManager::Current();
    // With no current manager the node is dropped and the caller gets an empty handle, without an
    // error.
    if (!manager) return {};
    // Set before Add, so the manager sees the target when it registers the node.
    if (target) {
        node->target = RefTo(target);
        node->hasTarget = true;
    }
    manager->Add(node);
    return Tween(node);
}

template <class T>
Tween Tween::Property(Getter<T> get, Setter<T> set, T value, float seconds, detail::ValueForm form) {
    // Both functions are required, so this is checked before a node is made.
    if (!get || !set) {
        Area().Error("a property tween needs a getter and a setter");
        return {};
    }
    // Nothing here tells which object the functions touch, so a property tween has no target until
    // SetTarget gives it one.
    return Adopt(MakePooled<detail::ValueTweener<T>>(std::move(get), std::move(set), value, form, NonNegative(seconds)),
                 nullptr, "a property tween");
}

// The template's body is in this source file, so only the types listed here can be linked from
// elsewhere. A new value type needs its own line.
template Tween Tween::Property<float>(Getter<float>, Setter<float>, float, float, detail::ValueForm);
template Tween Tween::Property<Vec2>(Getter<Vec2>, Setter<Vec2>, Vec2, float, detail::ValueForm);
template Tween Tween::Property<Vec3>(Getter<Vec3>, Setter<Vec3>, Vec3, float, detail::ValueForm);
template Tween Tween::Property<Color>(Getter<Color>, Setter<Color>, Color, float, detail::ValueForm);

// The object is passed twice: once to be driven, and once as the target by which KillTweensOf is
// asked for it.
Tween Tween::Move(GameObject* o, Vec3 to, float s) { return Adopt(VectorNode(o, Part::Position, to, s), o, "Move"); }
Tween Tween::LocalMove(GameObject* o, Vec3 to, float s) {
    return Adopt(VectorNode(o, Part::LocalPosition, to, s), o, "LocalMove");
}
Tween Tween::MoveX(GameObject* o, float to, float s) { return Adopt(AxisNode(o, Part::Position, &Vec3::x, to, s), o, "MoveX"); }
Tween Tween::MoveY(GameObject* o, float to, float s) { return Adopt(AxisNode(o, Part::Position, &Vec3::y, to, s), o, "MoveY"); }
Tween Tween::MoveZ(GameObject* o, float to, float s) { return Adopt(AxisNode(o, Part::Position, &Vec3::z, to, s), o, "MoveZ"); }
Tween Tween::LocalMoveX(GameObject* o, float to, float s) {
    return Adopt(AxisNode(o, Part::LocalPosition, &Vec3::x, to, s), o, "LocalMoveX");
}
Tween Tween::LocalMoveY(GameObject* o, float to, float s) {
    return Adopt(AxisNode(o, Part::LocalPosition, &Vec3::y, to, s), o, "LocalMoveY");
}
Tween Tween::LocalMoveZ(GameObject* o, float to, float s) {
    return Adopt(AxisNode(o, Part::LocalPosition, &Vec3::z, to, s), o, "LocalMoveZ");
}

Tween Tween::BlendableMoveBy(GameObject* o, Vec3 by, float s) {
    // The conditional keeps a null object away from the tweener's constructor and lets Adopt
    // report it. Path and the jumps are guarded in the same way.
    return Adopt(o ? MakePooled<detail::BlendMoveTweener>(o, by, false, NonNegative(s)) : nullptr, o, "BlendableMoveBy");
}
Tween Tween::BlendableLocalMoveBy(GameObject* o, Vec3 by, float s) {
    return Adopt(o ? MakePooled<detail::BlendMoveTweener>(o, by, true, NonNegative(s)) : nullptr, o,
                 "BlendableLocalMoveBy");
}

Tween Tween::Scale(GameObject* o, float to, float s) {
    // One number scales all axes alike: 2 becomes {2, 2, 2}.
    return Adopt(VectorNode(o, Part::Scale, {to, to, to}, s), o, "Scale");
}
Tween Tween::Scale(GameObject* o, Vec3 to, float s) { return Adopt(VectorNode(o, Part::Scale, to, s), o, "Scale"); }
Tween Tween::ScaleX(GameObject* o, float to, float s) { return Adopt(AxisNode(o, Part::Scale, &Vec3::x, to, s), o, "ScaleX"); }
Tween Tween::ScaleY(GameObject* o, float to, float s) { return Adopt(AxisNode(o, Part::Scale, &Vec3::y, to, s), o, "ScaleY"); }
Tween Tween::ScaleZ(GameObject* o, float to, float s) { return Adopt(AxisNode(o, Part::Scale, &Vec3::z, to, s), o, "ScaleZ"); }

Tween Tween::Rotate(GameObject* o, float degrees, float s, RotateMode mode) {
    // The flag selects the space: false turns in world space, true in local space.
    return Adopt(AngleNode(o, false, degrees, s, mode), o, "Rotate");
}
Tween Tween::LocalRotate(GameObject* o, float degrees, float s, RotateMode mode) {
    return Adopt(AngleNode(o, true, degrees, s, mode), o, "LocalRotate");
}

Tween Tween::Path(GameObject* o, std::span<const Vec3> points, float s, const PathOptions& options) {
    return Adopt(o ? MakePooled<detail::PathTweener>(o, points, options, NonNegative(s)) : nullptr, o, "Path");
}

Tween Tween::Jump(GameObject* o, Vec3 end, float height, int count, float s) {
    return Adopt(o ? MakePooled<detail::JumpTweener>(o, end, height, count, false, NonNegative(s)) : nullptr, o, "Jump");
}
Tween Tween::LocalJump(GameObject* o, Vec3 end, float height, int count, float s) {
    return Adopt(o ? MakePooled<detail::JumpTweener>(o, end, height, count, true, NonNegative(s)) : nullptr, o,
                 "LocalJump");
}

// ---------------------------------------------------------------------------------------------
// Every tween of the world

int Tween::KillTweensOf(const Object* target, bool complete) {
    // Asks for the world before the manager, so a call made while there is no world returns 0.
    if (!World::TryCurrent()) return 0;
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->KillTweensOf(target, complete) : 0;
}

int Tween::ActiveCount() {
    if (!World::TryCurrent()) return 0;
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->ActiveCount() : 0;
}

}  // namespace engine
