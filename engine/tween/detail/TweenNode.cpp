/*
 * Walks one tween along its own timeline and turns a time into a pass number and a position for
 * ShowPass to display. Advance feeds frame time to Forward, which fires callbacks as it goes,
 * while Backward moves silently. Control calls that arrive during a walk are parked and carried
 * out by Settle once busy is back to zero. Tweener supplies the step from position to eased value.
 */
#include "engine/tween/detail/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"

namespace engine::detail {

double TweenNode::FullLength() const {
    if (IsEndless()) return std::numeric_limits<double>::infinity();
    // A loop count of 0 still plays one pass. Delay 0.5 with 3 passes of 2 seconds gives 6.5.
    return delay + std::max(loops, 1) * PassDuration();
}

int TweenNode::NetPasses() const {
    const int n = std::max(loops, 1);
    switch (loopType) {
    case LoopType::Restart: return 1;
    // An even yoyo count ends back at its start values, so it leaves no change behind.
    case LoopType::Yoyo: return n % 2;
    case LoopType::Incremental: return n;
    }
    return 1;
}

bool TweenNode::Alive() const {
    if (killed) return false;
    // The flag tells a target that was never set from one that has since gone.
    if (hasTarget && !target) return false;
    if (hasLink && !link) return false;
    return true;
}

bool TweenNode::Halted() const {
    for (const TweenNode* n = this; n; n = n->parent)
        if (n->killed) return true;
    return false;
}

void TweenNode::Fire(const std::function<void()>& fn) {
    if (!fn) return;
    if (World* w = World::TryCurrent())
        w->Guard("tween callback", nullptr, fn);
    else
        fn();
}

// Splits time past the delay into a pass and a place in it. A time on a boundary belongs to the
// pass that ends there, so every pass shows its end.
void TweenNode::SplitPass(double rel, int& p, double& pos) const {
    const double d = PassDuration();
    // Callers must rule out a zero pass length first. With d = 2, rel = 5 gives pass 2 at 1, while
    // rel = 4 first gives pass 2 at 0 and is then moved to pass 1 at 2.
    double k = std::floor((rel + kTimeEpsilon) / d);
    pos = rel - k * d;
    if (k > 0 && pos <= kTimeEpsilon) {
        k -= 1;
        pos = d;
    }
    p = static_cast<int>(k);
    pos = std::clamp(pos, 0.0, d);
}

void TweenNode::Forward(double t, bool callbacks) {
    if (complete || Halted()) return;
    moved = true;
    const double full = FullLength();
    if (t + kTimeEpsilon >= full) t = full;
    if (!begun) {
        if (t + kTimeEpsilon < delay) {
            time = t;
            return;
        }
        begun = true;
        pass = 0;
        passPos = 0;
        // ResetRun leaves captured set, so a restarted run reuses the first start values.
        if (!captured) {
            captured = true;
            Capture();
        }
        OnRunBegin();
    }
    const double d = PassDuration();
    int targetPass = pass;
    double targetPos = 0;
    bool ends = false;
    if (d <= kTimeEpsilon) {
        ends = true;  // a zero-length node is one step
    } else if (t >= full) {
        targetPass = std::max(loops, 1) - 1;
        targetPos = d;
        ends = true;
    } else {
        SplitPass(t - delay, targetPass, targetPos);
    }

    // Released on every return path, since a callback can kill this node midway.
    ++busy;
    struct Done {
        int& busy;
        ~Done() { --busy; }
    } done{busy};

    // A long step ends each skipped pass in turn. With d = 1, going from 0.5 to 2.5 past the delay
    // ends passes 0 and 1, then shows pass 2 at 0.5. passEnded keeps a pass that already reported
    // its end from doing so twice.
    while (pass < targetPass) {
        if (!passEnded) {
            ShowPass(pass, d, true, callbacks);
            passPos = d;
            if (Halted()) return;
            if (callbacks) Fire(onStepComplete);
            if (Halted()) return;
        }
        passEnded = false;
        ++pass;
        passPos = 0;
        EnterPass(pass);
    }
    ShowPass(pass, targetPos, true, callbacks);
    passPos = targetPos;
    time = t;
    if (Halted()) return;
    if (callbacks) Fire(onUpdate);
    if (Halted()) return;
    if (ends) {
        // Set before the callbacks, so a nested Forward returns at once.
        complete = true;
        if (!callbacks) return;
        Fire(onStepComplete);
        if (!Halted()) Fire(onComplete);
    } else if (targetPos >= d && !passEnded) {
        // A pass that ends on this frame says so now; the next one begins when time moves on.
        passEnded = true;
        if (callbacks) Fire(onStepComplete);
    }
}

void TweenNode::Backward(double t) {
    if (Halted()) return;
    complete = false;
    passEnded = false;
    if (!begun) {
        time = t;
        return;
    }
    if (t <= delay + kTimeEpsilon) {
        // Back before it started: it shows its start values again.
        Rewind();
        // Must follow Rewind, which zeroes time.
        time = t;
        return;
    }
    const double d = PassDuration();
    if (d <= kTimeEpsilon) {
        time = t;
        return;
    }
    int p = 0;
    double pos = 0;
    if (t >= FullLength()) {
        p = std::max(loops, 1) - 1;
        pos = d;
    } else {
        SplitPass(t - delay, p, pos);
    }
    if (p < pass) {
        SeekPassEnd(p);
        pass = p;
    }
    ShowPass(pass, pos, false, false);
    passPos = pos;
    time = t;
}

void TweenNode::Rewind() { ResetRun(); }

void TweenNode::ResetRun() {
    time = 0;
    pass = 0;
    passPos = 0;
    passEnded = false;
    begun = false;
    complete = false;
}

void TweenNode::Advance(double dt) {
    Forward(time + dt, true);
    Settle();
}

void TweenNode::Complete() {
    if (killed || complete) return;
    if (!IsEndless()) {
        Forward(FullLength(), true);
        return;
    }
    // An endless loop ends the pass it is in and stops there.
    Forward(delay + (pass + 1) * PassDuration(), true);  // says its pass ended
    if (Halted() || complete) return;
    complete = true;
    Fire(onComplete);
}

void TweenNode::Restart(bool play) {
    if (killed) return;
    Rewind();
    playing = play;
}

void TweenNode::Request(Pending p) {
    if (killed) return;
    // One slot only: a later request replaces one still waiting.
    pending = p;
    if (busy == 0) Settle();
}

void TweenNode::Kill(bool complete) {
    if (killed) return;
    // A plain kill takes effect even mid-walk, where the Halted checks stop it; only completing
    // has to wait.
    if (complete && busy > 0) {
        pending = Pending::Complete;
        killAfterPending = true;
        return;
    }
    if (complete) Complete();
    killed = true;
}

void TweenNode::Settle() {
    // A loop, because callbacks run by Complete can queue another request.
    while (pending != Pending::None && !killed && busy == 0) {
        const Pending p = pending;
        pending = Pending::None;
        if (p == Pending::Complete) Complete();
        if (p == Pending::Restart) Restart(true);
        if (p == Pending::Rewind) Restart(false);
        if (killAfterPending) {
            killAfterPending = false;
            killed = true;
        }
    }
    // Comes last so that a Restart requested in onComplete clears complete and saves the node from
    // auto-kill.
    if (complete && autoKill) killed = true;
}

void Tweener::ShowPass(int p, double pos, bool forward, bool /*callbacks*/) {
    double x = duration > 0 ? pos / duration : (forward ? 1.0 : 0.0);
    // Mirrored before easing, so the way back retraces the same curve: 0.5 into a 2 second
    // backward pass evaluates the ease at 0.75.
    if (IsBackwardPass(p)) x = 1 - x;
    Apply(Evaluate(ease, x), ShiftFor(p));
}

void Tweener::Rewind() {
    // Without captured start values there is nothing to restore, and a dead target must not be
    // written to.
    if (captured && Alive()) Apply(0, externalShift);
    ResetRun();
}

}  // namespace engine::detail
