/*
 * Suspends routines by recording in their RoutineState what they wait for and since which frame;
 * the world's tick reads that and resumes them. Awaiting a child routine bypasses the tick: the
 * child is adopted, run at once, and its end resumes the parent. RoutineHandle watches the same
 * state through a weak pointer.
 */
#include "engine/core/Routine.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/core/detail/RoutineState.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) { return AllocateBlock(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    FreeBlock(frame, size);
}

namespace {
detail::RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
}  // namespace

void Seconds::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    s.wait = detail::WaitKind::Seconds;
    s.seconds = seconds;
    s.elapsed = 0;
    s.waitFrame = World::Current().FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    s.wait = detail::WaitKind::NextFrame;
    s.waitFrame = World::Current().FrameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    World& w = World::Current();
    auto& s = StateOf(h);
    s.wait = detail::WaitKind::EndOfFrame;
    const FramePhase p = w.Phase();
    const bool beforeEnd = w.InFrame() && p < FramePhase::EndOfFrame;
    // Awaited in frame 7's Update this gives 7, so the wait ends with that frame; awaited in its
    // end-of-frame phase or later it gives 8.
    s.waitFrame = beforeEnd ? w.FrameCount() : w.FrameCount() + 1;
}

void WaitForCondition(Routine::Handle h, std::function<bool()> condition, bool fromThisFrame) {
    World& w = World::Current();
    auto& s = StateOf(h);
    s.wait = detail::WaitKind::Until;
    s.predicate = std::move(condition);
    const bool beforeRoutines = fromThisFrame && w.InFrame() && w.Phase() < FramePhase::Routines;
    // The tick needs a frame count above waitFrame, so in frame 7 storing 6 lets this frame's
    // routine phase test the condition.
    s.waitFrame = beforeRoutines ? w.FrameCount() - 1 : w.FrameCount();
}

void Until::await_suspend(Routine::Handle h) { WaitForCondition(h, std::move(predicate)); }

void AsyncLoad::Awaiter::await_suspend(Routine::Handle h) const {
    // The lambda shares ownership of the load state, so the wait outlives the AsyncLoad it came
    // from.
    WaitForCondition(h, [st = state] { return st->done; });
}

bool Routine::ChildAwaiter::await_suspend(Handle parentHandle) {
    World& w = World::Current();
    detail::RoutineState* ps = parentHandle.promise().state;
    parentState = ps;
    if (ps->stopRequested) {  // a stopped routine starts nothing; it ends at this suspension
        child.destroy();
        child = {};
        return true;
    }
    std::shared_ptr<detail::RoutineState> parent = ps->self.lock();
    auto childState = w.Adopt(ps->owner.Get(), child);
    child = {};
    childState->parent = parent;
    ps->child = childState;
    ps->wait = detail::WaitKind::Child;
    // The child may end inside this call. Finish then sets the parent's wait back to None but does
    // not resume it, since it is still on the stack; the false returned below lets it carry on.
    w.Resume(childState);
    if (ps->stopRequested) return true;  // the resumer tears it down at this suspension
    return ps->wait == detail::WaitKind::Child;  // false: the child already ended, carry on
}

void Routine::ChildAwaiter::await_resume() {
    if (!parentState) return;
    if (std::exception_ptr e = parentState->childError) {
        // Cleared before the throw, so a later await by the same parent does not see this error
        // again.
        parentState->childError = nullptr;
        std::rethrow_exception(e);
    }
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopRequested;
}

void RoutineHandle::Stop() {
    auto s = state_.lock();
    if (!s || s->finished) return;
    if (World* w = World::TryCurrent()) w->Kill(s);
}

}  // namespace engine
