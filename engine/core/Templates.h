#pragma once
// Templates (object trees built by code, found by resource path) and scenes (found by name).
//
// A builder makes one root object (and its children and components) in the current world and
// returns it; it runs inside a construction scope, so no lifecycle hook runs until the whole tree
// is there. Register builders next to the component they build for:
//
//   ENGINE_REGISTER_TEMPLATE("Popups/AlertPopup", BuildAlertPopup);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;

using TemplateBuilder = std::function<GameObject*()>;
using SceneBuilder = std::function<void()>;

// A loaded template; fields and lists can hold it. Empty when the path was not found.
class Template {
public:
    Template() = default;
    const std::string& Path() const { return path_; }
    bool IsValid() const { return static_cast<bool>(builder_); }
    explicit operator bool() const { return IsValid(); }
    // Builds a fresh copy; the root is named after the template's root plus "(Clone)".
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    friend class Templates;
    std::string path_;
    std::shared_ptr<const TemplateBuilder> builder_;
};

class Templates {
public:
    static bool Register(const std::string& path, TemplateBuilder builder);
    static bool Contains(const std::string& path);
    // Logs an error and returns an empty template for an unknown path.
    static Template Load(const std::string& path);
    static Template Find(const std::string& path);  // the same, silently
    static std::vector<std::string> Paths();
};

class Scenes {
public:
    static bool Register(const std::string& name, SceneBuilder builder);
    static bool Contains(const std::string& name);
    static const SceneBuilder* Find(const std::string& name);
};

namespace detail {
struct AsyncLoadState {
    std::string path;
    Template result;
    bool done = false;
    bool released = false;
    uint64_t requestedFrame = 0;
};
}  // namespace detail

// An asynchronous template load: completes on a later frame. Poll it or co_await it.
class AsyncLoad {
public:
    AsyncLoad() = default;
    explicit AsyncLoad(std::shared_ptr<detail::AsyncLoadState> s) : state_(std::move(s)) {}
    bool IsDone() const { return state_ && state_->done; }
    const Template& Result() const;
    const std::string& Path() const;

    struct Awaiter {
        std::shared_ptr<detail::AsyncLoadState> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<detail::AsyncLoadState> state_;
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_TEMPLATE(path, builder) \
    static const bool ENGINE_CONCAT(engineTemplateRegistered_, __LINE__) = ::engine::Templates::Register(path, builder)
#define ENGINE_REGISTER_SCENE(name, builder) \
    static const bool ENGINE_CONCAT(engineSceneRegistered_, __LINE__) = ::engine::Scenes::Register(name, builder)
