/*
 * Keeps the shared journal, builds the test objects and registers a template and two scenes. The
 * journal is one list for the whole process; each note is stamped with the current world's frame,
 * and Take hands the lines over and leaves the list empty. The builders at the end get no world
 * passed in, so they need a current one when they run.
 */
#include "tests/engine/core/CoreFixture.h"

#include "engine/core/Templates.h"

namespace core_test {

std::vector<std::string>& Journal::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

void Journal::Note(std::string_view what) {
    const engine::World* world = engine::World::TryCurrent();
    // Without a current world the stamp is 0, so the line is still kept.
    const uint64_t frame = world ? world->FrameCount() : 0;
    Lines().push_back(std::string(what) + "@" + std::to_string(frame));
}

std::vector<std::string> Journal::Take() {
    std::vector<std::string> out;
    out.swap(Lines());
    return out;
}

std::vector<std::string> Journal::Starting(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& line : Lines())
        if (line.starts_with(prefix)) out.push_back(line);
    return out;
}

engine::GameObject* CoreTest::Spawn(const std::string& name, bool active, engine::GameObject* parent) {
    engine::GameObject* object = World().CreateObject(name, parent);
    // In the other order the Recorder would write an Activated line first.
    if (!active) object->SetActive(false);
    object->AddComponent<Recorder>();
    return object;
}

Actor* CoreTest::SpawnActor(const std::string& name) { return World().CreateObject(name)->AddComponent<Actor>(); }

namespace {

engine::GameObject* BuildPanel() {
    engine::World& world = engine::World::Current();
    engine::GameObject* root = world.CreateObject("Panel");
    root->AddComponent<Recorder>();
    world.CreateObject("On", root)->AddComponent<Recorder>();
    engine::GameObject* off = world.CreateObject("Off", root);
    off->SetActive(false);
    off->AddComponent<Recorder>();
    return root;
}

void BuildSingle(const char* name) { engine::World::Current().CreateObject(name)->AddComponent<Recorder>(); }

ENGINE_REGISTER_TEMPLATE(kPanel, BuildPanel);
ENGINE_REGISTER_SCENE(kRoom, [] { BuildSingle("Lamp"); });
ENGINE_REGISTER_SCENE(kHall, [] { BuildSingle("Hall"); });

}  // namespace

}  // namespace core_test
