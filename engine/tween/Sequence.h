#pragma once
// Sequences: tweens, callbacks and other sequences on one timeline, controlled as one tween.
//
//   auto seq = engine::Sequence::Create();
//   seq.Append(engine::Tween::Move(hand, tap, 0.4f))
//       .Join(engine::Tween::Scale(hand, 0.9f, 0.4f))
//       .AppendCallback([] { ... })
//       .AppendInterval(0.5f)
//       .SetLoops(-1);
//
// The play head runs every member it passed in timeline order (at equal times a prepended member
// first, else in the order added), also across one long frame. A member takes its start values
// when the head reaches it (after its own delay, which lengthens its slot). Before every new pass
// of a restart loop, and on Restart and Rewind, all members, nested ones too, are set back to the
// start values of their first pass in reverse timeline order, without callbacks. A member whose
// object is gone is skipped and the sequence goes on. Members are controlled through their
// sequence; only Kill works on a member (it is then skipped).
//
// A sequence's own ease is Linear unless set, so its members keep the times they were placed at.
// Once it has moved, or once it is inside another sequence, nothing more can be added.

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceNode;
}

class Sequence final : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& member);
    // At the start of the last member added (by Append, Join, Insert or a callback or interval).
    Sequence& Join(const TweenHandle& member);
    Sequence& Insert(float atSeconds, const TweenHandle& member);
    // At the start, moving everything else later by its length.
    Sequence& Prepend(const TweenHandle& member);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);

private:
    using TweenSettings<Sequence>::TweenSettings;
    enum class Place { Append, Join, Insert, Prepend };
    Sequence& Add(std::shared_ptr<detail::TweenNode> member, Place place, double at, const char* what);
    // The sequence's node while members may still be added; null (with a warning) once it has moved.
    detail::SequenceNode* Editable(const char* what) const;
    static void Refuse(const char* what, const char* why);
};

}  // namespace engine
