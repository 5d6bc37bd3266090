#pragma once
// The node behind every tween handle. Each node has a timeline of its own: its delay, then its
// passes. It is walked forwards (callbacks run) by its manager or its sequence, and backwards
// (no callbacks) by a sequence playing backwards. Tweeners and sequences say what a pass shows.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

class SequenceNode;

// Frame times add up in floats; two moments this close are one.
inline constexpr double kTimeEpsilon = 1e-6;

class TweenNode : public std::enable_shared_from_this<TweenNode> {
public:
    virtual ~TweenNode() = default;

    // ---- Settings ----
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool autoKill = true;
    // Shared, so one can replace itself while it runs.
    using Callback = std::shared_ptr<std::function<void()>>;
    Callback onUpdate;
    Callback onStepComplete;
    Callback onComplete;
    Ref<Object> target;
    bool hasTarget = false;
    Ref<Object> link;
    bool hasLink = false;

    // ---- Place ----
    TweenNode* parent = nullptr;  // the sequence that owns it, if any
    uint64_t createdFrame = 0;
    uint64_t serial = 0;  // order made, among top-level tweens

    // ---- State ----
    bool playing = true;
    bool killed = false;
    bool complete = false;
    bool moved = false;     // has been advanced: what shapes a sequence's timeline is fixed now
    bool captured = false;  // took its start values (on its first start; kept for every later pass)
    bool begun = false;     // passed its delay in the current run
    double time = 0;        // on its own timeline: delay, then passes
    int pass = 0;
    double passPos = 0;     // inside the current pass
    bool passEnded = false; // the current pass reached its end and said so; the next one has not begun
    int externalShift = 0;  // incremental passes of the sequences around it, in passes of its own

    // Control calls made from inside its own advance wait until the advance is over.
    enum class Pending { None, Complete, Restart, Rewind };
    int busy = 0;
    Pending pending = Pending::None;
    bool killAfterPending = false;

    virtual double PassDuration() const = 0;
    virtual SequenceNode* AsSequence() { return nullptr; }
    // Makes a To tween relative; false when the kind has no such form.
    virtual bool SetRelative(bool /*relative*/) { return false; }

    double FullLength() const;  // infinity when endless
    bool IsEndless() const { return loops < 0; }
    // How many passes' worth of change a full run leaves behind (what an incremental parent adds up).
    int NetPasses() const;
    // Not killed, and its target and link (if any) still exist.
    bool Alive() const;
    // Killed itself or inside a killed sequence: any walk through it stops.
    bool Halted() const;

    // To a later time on its own timeline, running callbacks when asked.
    void Forward(double t, bool callbacks);
    // To an earlier time, running none.
    void Backward(double t);
    // Everything it drives back to its start values (sequences: in reverse timeline order), no
    // callbacks, and its run forgotten.
    virtual void Rewind();
    // Forgets the run's progress without touching any value.
    virtual void ResetRun();

    // ---- Top-level control (the manager and the handles) ----
    void Advance(double dt);
    void Complete();
    void Restart(bool play);
    // A control call from outside: at once, or once its own advance is over when made from inside it.
    void Request(Pending p);
    void Kill(bool complete);
    // Runs control calls that waited for the advance, then applies auto-kill.
    void Settle();

    static void Fire(const std::function<void()>& fn);
    static void Fire(Callback callback) {
        if (callback) Fire(*callback);
    }

protected:
    bool IsBackwardPass(int p) const { return loopType == LoopType::Yoyo && p % 2 == 1; }
    // Counted passes of its own plus what the sequences around it add.
    int ShiftFor(int p) const { return externalShift + (loopType == LoopType::Incremental ? p : 0); }

    virtual void Capture() {}     // takes start values, once
    virtual void OnRunBegin() {}  // every time a run passes its delay
    // Shows pass p at pos; `forward` tells the direction of travel.
    virtual void ShowPass(int p, double pos, bool forward, bool callbacks) = 0;
    virtual void EnterPass(int /*p*/) {}     // going forwards, before pass p plays
    virtual void SeekPassEnd(int /*p*/) {}  // going backwards into the end of an earlier pass p

private:
    void SplitPass(double rel, int& p, double& pos) const;
};

// A node that drives values: what it shows depends only on the eased share of its pass.
class Tweener : public TweenNode {
public:
    double duration = 0;
    double PassDuration() const override { return duration; }
    void Rewind() override;

protected:
    void ShowPass(int p, double pos, bool forward, bool callbacks) override;
    // `eased` is the share of one pass; `shift` counts the passes an incremental loop added.
    virtual void Apply(double eased, int shift) = 0;
};

// A zero-length member that calls a function when a sequence passes it going forwards.
class CallbackNode final : public TweenNode {
public:
    explicit CallbackNode(std::function<void()> fn) : fn_(std::move(fn)) {}
    double PassDuration() const override { return 0; }

protected:
    void ShowPass(int, double, bool forward, bool callbacks) override {
        if (forward && callbacks) Fire(fn_);
    }

private:
    std::function<void()> fn_;
};

}  // namespace engine::detail
