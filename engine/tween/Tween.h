#pragma once
// Tweens: values that move over time, and the handles that control them.
//
//   engine::Tween::Move(ball, target, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([] { ... });
//   engine::Tween::To<float>([this] { return alpha_; }, [this](float a) { alpha_ = a; }, 0, 0.3f).SetLink(this);
//   co_await engine::Tween::Scale(icon, 1.2f, 0.2f);   // in a routine
//
// A tween made in frame N first moves in frame N+1 and takes its start values when it starts
// (after its delay). Tweens update in the world's tween phase in the order they were made, so two
// that end in one frame call back in that order. Handles are weak: once the tween is gone every
// call does nothing and every query reads "not there".
//
// A tween on an object dies with the object, without callbacks; SetLink ties any tween to any
// object the same way. An unlinked tween outlives its caller, so it must capture nothing that can die.

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Paths.h"

namespace engine {

class GameObject;
class Object;

namespace detail {
class TweenNode;
enum class ValueForm { To, From, By };
}

enum class LoopType {
    Restart,      // every pass starts from the start values of the first
    Yoyo,         // every second pass plays backwards
    Incremental,  // every pass goes on from where the last one ended
};

enum class RotateMode {
    Shortest,   // to the target angle the shorter way round
    Beyond360,  // to the target angle as given, turning more than once if it is far
    Relative,   // by the given angle
};

enum class PathMode { Full3D, XY };  // XY keeps the object's own z

struct PathOptions {
    PathType type = PathType::CatmullRom;
    PathMode mode = PathMode::Full3D;
    bool local = false;
    bool orientToPath = false;  // turns the local +x axis along the path
    float lookAhead = 0.01f;    // how far ahead +x points, as a share of the path
};

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

// Control and queries shared by tweens and sequences.
class TweenHandle {
public:
    TweenHandle() = default;

    void Play();
    void Pause();
    // Where it stands and without callbacks; with `complete`, after jumping to the end with them.
    void Kill(bool complete = false);
    // To the end, running every callback on the way (an endless loop ends its current pass).
    void Complete();
    // Back to the start values and playing again (the delay too).
    void Restart();
    // Back to the start values, paused.
    void Rewind();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds into the current pass (0 during the delay), and the length of one pass.
    float Elapsed() const;
    float Duration() const;

    // Inside a routine: resumes in the routine phase of the frame the tween completes or is killed
    // in, or at once if it already has.
    struct Awaiter {
        std::weak_ptr<detail::TweenNode> node;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{node_}; }

protected:
    explicit TweenHandle(std::weak_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    std::shared_ptr<detail::TweenNode> Lock() const { return node_.lock(); }

    void SetDelayImpl(float seconds);
    void SetEaseImpl(Ease ease);
    void SetLoopsImpl(int loops, LoopType type);
    void SetUnscaledImpl(bool unscaled);
    void SetAutoKillImpl(bool autoKill);
    void SetLinkImpl(const Object* link);
    void SetTargetImpl(const Object* target);
    void OnUpdateImpl(std::function<void()> fn);
    void OnStepCompleteImpl(std::function<void()> fn);
    void OnCompleteImpl(std::function<void()> fn);

    std::weak_ptr<detail::TweenNode> node_;

    friend class Sequence;
};

// The fluent settings, returning the handle's own type.
template <class Self> class TweenSettings : public TweenHandle {
public:
    // Before it starts; inside a sequence it lengthens the member's slot. Runs once, not per pass.
    Self& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return Me();
    }
    Self& SetEase(Ease ease) {
        SetEaseImpl(ease);
        return Me();
    }
    // A count of passes, or -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return Me();
    }
    // Runs on unscaled time (a sequence's members follow the sequence).
    Self& SetUnscaledTime(bool unscaled = true) {
        SetUnscaledImpl(unscaled);
        return Me();
    }
    // Off keeps it after it completes, for Restart.
    Self& SetAutoKill(bool autoKill) {
        SetAutoKillImpl(autoKill);
        return Me();
    }
    // Dies, without callbacks, with this object.
    Self& SetLink(const Object* link) {
        SetLinkImpl(link);
        return Me();
    }
    // Dies with this object too, and is what Tween::KillTweensOf finds it by.
    Self& SetTarget(const Object* target) {
        SetTargetImpl(target);
        return Me();
    }
    Self& OnUpdate(std::function<void()> fn) {
        OnUpdateImpl(std::move(fn));
        return Me();
    }
    // At the end of every pass.
    Self& OnStepComplete(std::function<void()> fn) {
        OnStepCompleteImpl(std::move(fn));
        return Me();
    }
    Self& OnComplete(std::function<void()> fn) {
        OnCompleteImpl(std::move(fn));
        return Me();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenSettings<Tween> {
public:
    template <class T> using Getter = std::function<T()>;
    template <class T> using Setter = std::function<void(T)>;

    Tween() = default;

    // ---- Any property through a getter and a setter ----
    template <class T>
    static Tween To(std::type_identity_t<Getter<T>> get, std::type_identity_t<Setter<T>> set, T end, float seconds) {
        static_assert(kTweenable<T>, "tweens run on float, Vec2, Vec3 and Color");
        return Property<T>(std::move(get), std::move(set), end, seconds, detail::ValueForm::To);
    }
    // From the given value to the one the property has when the tween starts.
    template <class T>
    static Tween From(std::type_identity_t<Getter<T>> get, std::type_identity_t<Setter<T>> set, T from, float seconds) {
        static_assert(kTweenable<T>, "tweens run on float, Vec2, Vec3 and Color");
        return Property<T>(std::move(get), std::move(set), from, seconds, detail::ValueForm::From);
    }
    template <class T>
    static Tween By(std::type_identity_t<Getter<T>> get, std::type_identity_t<Setter<T>> set, T by, float seconds) {
        static_assert(kTweenable<T>, "tweens run on float, Vec2, Vec3 and Color");
        return Property<T>(std::move(get), std::move(set), by, seconds, detail::ValueForm::By);
    }

    // ---- Objects ----
    static Tween Move(GameObject* object, Vec3 to, float seconds);
    static Tween LocalMove(GameObject* object, Vec3 to, float seconds);
    static Tween MoveX(GameObject* object, float to, float seconds);
    static Tween MoveY(GameObject* object, float to, float seconds);
    static Tween MoveZ(GameObject* object, float to, float seconds);
    static Tween LocalMoveX(GameObject* object, float to, float seconds);
    static Tween LocalMoveY(GameObject* object, float to, float seconds);
    static Tween LocalMoveZ(GameObject* object, float to, float seconds);
    // Moves that add up with every other blendable move on the same object.
    static Tween BlendableMoveBy(GameObject* object, Vec3 by, float seconds);
    static Tween BlendableLocalMoveBy(GameObject* object, Vec3 by, float seconds);
    static Tween Scale(GameObject* object, float to, float seconds);  // every axis
    static Tween Scale(GameObject* object, Vec3 to, float seconds);
    static Tween ScaleX(GameObject* object, float to, float seconds);
    static Tween ScaleY(GameObject* object, float to, float seconds);
    static Tween ScaleZ(GameObject* object, float to, float seconds);
    // The z-rotation, in degrees.
    static Tween Rotate(GameObject* object, float degrees, float seconds, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(GameObject* object, float degrees, float seconds, RotateMode mode = RotateMode::Shortest);
    // From where the object is when the tween starts through every point, at constant speed.
    static Tween Path(GameObject* object, std::span<const Vec3> points, float seconds, const PathOptions& options = {});
    static Tween Path(GameObject* object, std::initializer_list<Vec3> points, float seconds,
                      const PathOptions& options = {}) {
        return Path(object, std::span<const Vec3>(points.begin(), points.size()), seconds, options);
    }
    // To `end` in `count` hops of `height`.
    static Tween Jump(GameObject* object, Vec3 end, float height, int count, float seconds);
    static Tween LocalJump(GameObject* object, Vec3 end, float height, int count, float seconds);

    // A To tween (property, move, scale) that goes by its value instead.
    Tween& SetRelative(bool relative = true);

    // Kills every tween and sequence whose target (or the object it moves) is `target`, not
    // members of sequences (their sequence skips them once the object is gone); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    // Tweens and sequences of the current world that are not inside a sequence and not killed.
    static int ActiveCount();

private:
    using TweenSettings<Tween>::TweenSettings;
    template <class T>
    static Tween Property(Getter<T> get, Setter<T> set, T value, float seconds, detail::ValueForm form);
    // Hands a new node to the manager; a null node means the factory `what` had no object.
    static Tween Adopt(std::shared_ptr<detail::TweenNode> node, const Object* target, const char* what);
    friend class Sequence;
};

}  // namespace engine
