#pragma once
// Shared by the routine tests: a trace of (frame, phase, label) marks, a host component that runs
// scheduled actions in its Update/LateUpdate, and the routine bodies the tables pick from.
// Routine bodies are free functions taking pointers or values (no reference parameters, no
// capturing lambdas as coroutines), with plain values as co_await operands.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/support/TestRig.h"

namespace routine_test {

using engine::FramePhase;
using engine::Routine;

const char* PhaseName(FramePhase p);

struct Mark {
    uint64_t frame = 0;
    FramePhase phase = FramePhase::Idle;
    std::string label;
    bool operator==(const Mark&) const = default;
};
void PrintTo(const Mark& m, std::ostream* os);

// Everything a test's routines and hooks did, stamped with the frame and phase it happened in.
class Trace {
public:
    void Add(std::string label);
    const std::vector<Mark>& Marks() const { return marks_; }
    std::vector<std::string> Labels() const;
    void Clear() { marks_.clear(); }

private:
    std::vector<Mark> marks_;
};

// Marks its label when destroyed: as a routine local it shows when the routine's frame went.
struct Sentinel {
    Trace* trace;
    const char* label;
    Sentinel(Trace* t, const char* l) : trace(t), label(l) {}
    Sentinel(const Sentinel&) = delete;
    Sentinel& operator=(const Sentinel&) = delete;
    ~Sentinel() { trace->Add(label); }
};

class Host : public engine::Component {
public:
    using Action = std::function<void(Host*)>;
    // Runs the action in this component's Update (or LateUpdate) of that frame.
    void InUpdate(uint64_t frame, Action a) { updates_.emplace_back(frame, std::move(a)); }
    void InLateUpdate(uint64_t frame, Action a) { lates_.emplace_back(frame, std::move(a)); }

    engine::RoutineHandle handle;  // the handle a test keeps (and a routine may stop)

protected:
    void Update() override { Run(updates_); }
    void LateUpdate() override { Run(lates_); }

private:
    void Run(std::vector<std::pair<uint64_t, Action>>& list);
    std::vector<std::pair<uint64_t, Action>> updates_;
    std::vector<std::pair<uint64_t, Action>> lates_;
};

// The object is made between frames before frame 1, so Host's Update runs from frame 1 on.
class RoutineFixture : public ::testing::Test {
protected:
    RoutineFixture();
    engine::World& World() { return rig.World(); }
    Host* Spawn(const std::string& name);
    void StepTo(uint64_t frame);

    Trace trace;  // before the rig: frames the world tears down still write to it
    testing_support::TestRig rig;
    Host* host = nullptr;
};

using Body = Routine (*)(Trace*);

// Names a table's test cases after the `name` field of their row.
struct CaseName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

// Bodies. Each marks "begin" when it starts and "end" when it ends, unless said otherwise.
Routine WaitSeconds(Trace* t, float seconds);
Routine WaitNextFrame(Trace* t);
Routine WaitEndOfFrame(Trace* t);
Routine WaitEndOfFrameTwice(Trace* t);  // "begin", "again", "end"
Routine WaitUntilFrame(Trace* t, uint64_t frame);
Routine WaitUntilTrue(Trace* t);
Routine NoWait(Trace* t);
// "begin", the child, "end", then a NextFrame and "after".
Routine ParentOf(Trace* t, Body child);
Routine ChildNextFrame(Trace* t);    // "child begin", "child end"
Routine ChildEndOfFrame(Trace* t);   // "child begin", "child end"
Routine ChildNoWait(Trace* t);       // "child"
Routine MiddleOf(Trace* t, Body inner);  // "middle begin", the inner one, "middle end"
Routine InnerHalfSecond(Trace* t);   // "inner begin", "inner end"
// "begin", then marks "tick" after every NextFrame, forever; "freed" when its frame goes.
Routine TickForever(Trace* t);
// "begin", then awaits TickForever's child twin ("child begin", "child tick", "child freed");
// "parent freed" when its frame goes.
Routine ParentOfTicker(Trace* t);

}  // namespace routine_test
