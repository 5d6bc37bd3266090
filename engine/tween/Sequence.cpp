/*
 * Runs a group of tweens and callbacks along one play head. The Sequence handle checks every
 * addition and passes it to a SequenceNode, which keeps its members sorted by start time. While it
 * plays, ShowPass turns a position in the pass into a head position, and MoveHead runs the members
 * between the old head and the new one. EnterPass and SeekPassEnd prepare or skip whole passes,
 * and must leave head_ and the members' reached and local fields in agreement, because MoveHead
 * relies on them.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine {

namespace detail {

class SequenceNode final : public TweenNode {
public:
    SequenceNode() { ease = Ease::Linear; }

    double PassDuration() const override { return duration_; }
    SequenceNode* AsSequence() override { return this; }
    void Rewind() override;
    void ResetRun() override;

    double End() const { return duration_; }
    double LastStart() const { return lastStart_; }
    void Insert(std::shared_ptr<TweenNode> node, double at);
    void Prepend(std::shared_ptr<TweenNode> node);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);

protected:
    void OnRunBegin() override { AssignShifts(0); }
    void ShowPass(int p, double pos, bool forward, bool callbacks) override;
    void EnterPass(int p) override;
    void SeekPassEnd(int p) override;

private:
    struct Member {
        std::shared_ptr<TweenNode> node;
        double start = 0;
        double length = 0;
        bool reached = false;  // the head has been at or past its start in this pass
        double local = 0;      // where the head left it, on the member's own timeline
    };

    void MoveHead(double head, bool callbacks);
    void AssignShifts(int p);
    void RewindMembers();
    void ForgetMembers();
    void Shift(double by);

    std::vector<Member, BlockAllocator<Member>> members_;  // timeline order; most hold one to four
    double duration_ = 0;
    // Where Join puts the next member. Intervals move it too: after a member of 1 s and an
    // interval of 0.5 s it is 1, so a joined member runs alongside the interval.
    double lastStart_ = 0;
    // MoveHead compares the new head with this to choose its direction.
    double head_ = 0;
};

// The length is measured once, here. A later change of the member's delay or loops would not
// resize its slot, which is why those setters refuse a tween that has a parent.
void SequenceNode::Insert(std::shared_ptr<TweenNode> node, double at) {
    const double length = node->FullLength();
    // After every member that starts at the same time: equal times run in the order added.
    const auto place = std::upper_bound(members_.begin(), members_.end(), at,
                                        [](double t, const Member& m) { return t < m.start; });
    node->parent = this;
    members_.insert(place, Member{std::move(node), at, length});
    // A member placed inside the timeline leaves the end alone: 1 s long at 0.5 in a sequence of 3
    // s still gives 3.
    duration_ = std::max(duration_, at + length);
    lastStart_ = at;
}

void SequenceNode::Prepend(std::shared_ptr<TweenNode> node) {
    const double length = node->FullLength();
    // The others move before the new member goes in, so it keeps start 0 and the list stays
    // sorted.
    Shift(length);
    node->parent = this;
    members_.insert(members_.begin(), Member{std::move(node), 0, length});
    duration_ += length;
    lastStart_ = 0;
}

void SequenceNode::AppendInterval(double seconds) {
    lastStart_ = duration_;
    duration_ += seconds;
}

void SequenceNode::PrependInterval(double seconds) {
    Shift(seconds);
    duration_ += seconds;
    lastStart_ = 0;
}

void SequenceNode::Shift(double by) {
    for (Member& m : members_) m.start += by;
}

void SequenceNode::ShowPass(int p, double pos, bool forward, bool callbacks) {
    // A timeline of length 0 has no share to compute, so the direction picks the end or the start.
    double x = duration_ > 0 ? pos / duration_ : (forward ? 1.0 : 0.0);
    // Mirrored before easing. With a duration of 2 and pos 0.5, x is 0.25; on a backward pass it
    // becomes 0.75, and a linear ease puts the head at 1.5.
    if (IsBackwardPass(p)) x = 1 - x;
    // The clamp is needed because Back eases leave 0..1.
    MoveHead(std::clamp(duration_ * Evaluate(ease, x), 0.0, duration_), callbacks);
}

void SequenceNode::MoveHead(double head, bool callbacks) {
    // An unchanged head counts as forward. The first move to 0 can therefore still reach the
    // members that start at 0.
    if (head >= head_) {
        head_ = head;
        for (Member& m : members_) {
            // Starts are in ascending order, so no later member can be reached either.
            if (head + kTimeEpsilon < m.start) break;
            double local = std::clamp(head - m.start, 0.0, m.length);
            // Snaps to the full length, so rounding cannot leave a member just short of its end.
            if (local + kTimeEpsilon >= m.length) local = m.length;
            // Testing local alone would skip a callback of length 0: its local is 0 both before
            // and after it is reached.
            if (m.reached && local == m.local) continue;
            m.reached = true;
            m.local = local;
            if (m.node->Alive()) m.node->Forward(local, callbacks);
            if (Halted()) return;  // a callback killed the sequence
        }
        return;
    }
    head_ = head;
    // Latest first, so where members share a value the earliest one writes last and its value
    // stays.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        Member& m = *it;
        if (!m.reached) continue;
        double local = 0;
        if (head <= m.start + kTimeEpsilon)
            m.reached = false;  // back before it: it shows its start values
        else
            local = std::min(head - m.start, m.length);
        // A head still beyond the member's end gives the same full length again, so there is
        // nothing to do. For a member at 1 with length 2, a head moving from 5 to 4 is skipped,
        // 2.5 gives local 1.5, and 0.5 sets it back to 0.
        if (m.reached && local == m.local) continue;
        m.local = local;
        if (m.node->Alive()) m.node->Backward(local);
    }
}

void SequenceNode::EnterPass(int p) {
    AssignShifts(p);
    switch (loopType) {
    case LoopType::Restart:
        RewindMembers();
        break;
    case LoopType::Incremental:
        ForgetMembers();  // every member goes on from where it ended
        break;
    // On a backward pass head_ stays where the forward pass left it, so the next MoveHead goes
    // down from there.
    case LoopType::Yoyo:
        // A backward pass plays back from the end; a forward one follows a backward pass that
        // already brought every member back to its start.
        if (!IsBackwardPass(p)) ForgetMembers();
        break;
    }
}

// Puts the members in the state they have at the end of pass p without playing it, and with
// callbacks off.
void SequenceNode::SeekPassEnd(int p) {
    AssignShifts(p);
    if (IsBackwardPass(p)) {
        RewindMembers();  // a backward pass ends at the start
        return;
    }
    // In timeline order, so where members share a value the latest one decides it, as in normal
    // play.
    for (Member& m : members_) {
        m.node->ResetRun();
        if (m.node->Alive()) m.node->Forward(m.length, false);
        m.reached = true;
        m.local = m.length;
    }
    head_ = duration_;
}

// Multiplies the sequence's own shift by the member's NetPasses: a shift of 2 and a member with 3
// give 6.
void SequenceNode::AssignShifts(int p) {
    const int passes = ShiftFor(p);
    for (Member& m : members_) m.node->externalShift = passes * m.node->NetPasses();
}

// Latest first, so where several members drive one value the earliest one's start wins.
void SequenceNode::RewindMembers() {
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        it->node->Rewind();
        it->reached = false;
        it->local = 0;
    }
    head_ = 0;
}

// Clears the run state without calling Rewind on the members; RewindMembers is the variant that
// does.
void SequenceNode::ForgetMembers() {
    for (Member& m : members_) {
        m.node->ResetRun();
        m.reached = false;
        m.local = 0;
    }
    head_ = 0;
}

void SequenceNode::Rewind() {
    AssignShifts(0);
    RewindMembers();
    // The base version is named on purpose: the override would go through all the members again.
    TweenNode::ResetRun();
}

void SequenceNode::ResetRun() {
    TweenNode::ResetRun();
    ForgetMembers();
}

}  // namespace detail

namespace {
const LogArea& Area() {
    static const LogArea area("Sequence: ");
    return area;
}
}  // namespace

Sequence Sequence::Create() {
    TweenManager* manager = TweenManager::Current();
    // Without a current manager the caller gets an empty handle.
    if (!manager) return {};
    auto node = MakePooled<detail::SequenceNode>();
    manager->Add(node);
    return Sequence(node);
}

void Sequence::Refuse(const char* what, const char* why) { Area().Warning(std::string(what) + " refused: " + why); }

detail::SequenceNode* Sequence::Editable(const char* what) const {
    const std::shared_ptr<detail::TweenNode> self = Lock();
    // A sequence that is gone or killed is passed over silently; only a live one that can no
    // longer be edited gets a warning.
    if (!self || self->killed) return nullptr;
    if (self->moved || self->parent) {
        Refuse(what, "the sequence already moved or is inside another one");
        return nullptr;
    }
    return self->AsSequence();  // the sequence or whatever owns it keeps it alive
}

// Every addition of a member comes through here, and a refused one leaves the timeline as it was.
// Null is tested first because the later checks dereference the member. Loops of several sequences
// cannot form either: once A is inside B, Editable refuses to add B to A.
Sequence& Sequence::Add(std::shared_ptr<detail::TweenNode> member, Place place, double at, const char* what) {
    detail::SequenceNode* seq = Editable(what);
    if (!seq) return *this;
    auto refuse = [what](const char* why) { Refuse(what, why); };
    if (!member || !member->Alive()) {
        refuse("the tween is gone");
    } else if (member.get() == seq) {
        refuse("a sequence cannot hold itself");
    } else if (member->parent || member->moved) {
        refuse("the tween already moved or is inside a sequence");
    } else if (member->IsEndless()) {
        refuse("an endless loop cannot be inside a sequence");
    } else {
        switch (place) {
        case Place::Append: seq->Insert(std::move(member), seq->End()); break;
        case Place::Join: seq->Insert(std::move(member), seq->LastStart()); break;
        // A negative time is moved to 0.
        case Place::Insert: seq->Insert(std::move(member), std::max(at, 0.0)); break;
        case Place::Prepend: seq->Prepend(std::move(member)); break;
        }
    }
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& member) { return Add(member.Lock(), Place::Append, 0, "Append"); }
Sequence& Sequence::Join(const TweenHandle& member) { return Add(member.Lock(), Place::Join, 0, "Join"); }
Sequence& Sequence::Insert(float atSeconds, const TweenHandle& member) {
    return Add(member.Lock(), Place::Insert, atSeconds, "Insert");
}
Sequence& Sequence::Prepend(const TweenHandle& member) { return Add(member.Lock(), Place::Prepend, 0, "Prepend"); }

// The callback becomes a node and takes the same route as a tween. It is not registered with the
// manager, so a refused one is simply dropped.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return Add(MakePooled<detail::CallbackNode>(std::move(fn)), Place::Append, 0, "AppendCallback");
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    return Add(MakePooled<detail::CallbackNode>(std::move(fn)), Place::Insert, atSeconds, "InsertCallback");
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    return Add(MakePooled<detail::CallbackNode>(std::move(fn)), Place::Prepend, 0, "PrependCallback");
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Negative intervals count as 0, so the timeline cannot shrink. Even an interval of 0 moves
    // the start that Join uses.
    if (detail::SequenceNode* seq = Editable("AppendInterval")) seq->AppendInterval(std::max(seconds, 0.0f));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::SequenceNode* seq = Editable("PrependInterval")) seq->PrependInterval(std::max(seconds, 0.0f));
    return *this;
}

}  // namespace engine

