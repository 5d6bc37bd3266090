/*
 * Keeps the registries of template and scene builders and turns a found template into objects in
 * the current world. Find copies a shared pointer to the builder into a Template, and Instantiate
 * runs it inside a construction scope, so hooks wait for the finished tree.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// A static local is built on first use, so registrations made by static initialisers of other
// source files find it ready whatever their order.
std::map<std::string, std::shared_ptr<const TemplateBuilder>>& TemplateRegistry() {
    static std::map<std::string, std::shared_ptr<const TemplateBuilder>> registry;
    return registry;
}
std::map<std::string, SceneBuilder>& SceneRegistry() {
    static std::map<std::string, SceneBuilder> registry;
    return registry;
}
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
}  // namespace

GameObject* Template::Instantiate(GameObject* parent) const {
    if (!builder_) {
        Log::Error("Cannot instantiate an empty template");
        return nullptr;
    }
    World& world = World::Current();
    GameObject* root = nullptr;
    {
        World::ConstructionScope scope(world);
        // Objects numbered from here on belong to this build; if the builder throws a
        // std::exception, they are discarded without running hooks.
        const uint64_t firstSerial = world.NextObjectSerial();
        try {
            root = (*builder_)();
        } catch (const std::exception& e) {
            Log::Error("Template '" + path_ + "' failed to build: " + e.what());
            world.DiscardObjectsSince(firstSerial);
            root = nullptr;
        }
        if (root) {
            // Renaming and parenting happen before the scope closes, so OnCreated and OnActivated
            // already see the final name and place in the tree.
            root->SetName(root->Name() + "(Clone)");
            if (parent) root->SetParent(parent, false);
        }
    }
    return root;
}

bool Templates::Register(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its builder, while Templates found earlier keep sharing
    // the old one.
    TemplateRegistry()[path] = std::make_shared<const TemplateBuilder>(std::move(builder));
    return true;
}

bool Templates::Contains(const std::string& path) { return TemplateRegistry().count(path) != 0; }

Template Templates::Find(const std::string& path) {
    Template t;
    t.path_ = path;  // kept even when missing, so holders can say what failed
    auto it = TemplateRegistry().find(path);
    if (it != TemplateRegistry().end()) t.builder_ = it->second;
    return t;
}

Template Templates::Load(const std::string& path) {
    Template t = Find(path);
    if (!t) Log::Error("Template '" + path + "' couldn't be loaded: no such resource");
    return t;
}

std::vector<std::string> Templates::Paths() {
    std::vector<std::string> out;
    for (const auto& [path, builder] : TemplateRegistry()) out.push_back(path);
    return out;
}

bool Scenes::Register(const std::string& name, SceneBuilder builder) {
    SceneRegistry()[name] = std::move(builder);
    return true;
}

bool Scenes::Contains(const std::string& name) { return SceneRegistry().count(name) != 0; }

const SceneBuilder* Scenes::Find(const std::string& name) {
    auto it = SceneRegistry().find(name);
    // The pointer leads into the map, whose nodes stay put when other names are added.
    return it == SceneRegistry().end() ? nullptr : &it->second;
}

const Template& AsyncLoad::Result() const {
    static const Template empty;
    return state_ ? state_->result : empty;
}

const std::string& AsyncLoad::Path() const { return state_ ? state_->path : EmptyText(); }

}  // namespace engine
