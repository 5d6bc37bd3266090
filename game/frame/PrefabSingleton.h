#pragma once
// Base of a scene service located by type or by object name, made from its template if it
// names one, else as an empty object. It lives with its scene.

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "game/frame/PrefabAttribute.h"

namespace Vorrendal {

template <class T> class PrefabSingleton : public engine::Component {
public:
    // Throws when a cached service finds more than one live object of T (callers' frames
    // log it and go on).
    static T* Instance() {
        engine::World& world = engine::World::Current();
        engine::Ref<T>& instance = Cached();
        if (instance) {
            const int count = world.CountObjectsOfType<T>();
            if (count > 1) {
                const std::string name = engine::ShortTypeName<T>();
                engine::Log::Error("Singleton: there are " + std::to_string(count) + " of " + name);
                throw std::runtime_error("Too many (" + std::to_string(count) + ") prefab singletons of type: " +
                                         name);
            }
            return instance.Get();
        }
        if (T* found = world.FindObjectOfType<T>()) {
            instance = found;
            return found;
        }
        const std::string name = engine::FullTypeName<T>();
        engine::GameObject* object = world.Find(name);
        if (!object) object = world.Find(name + "(Clone)");
        if (!object) {
            if (auto attribute = PrefabAttributeOf<T>::Get()) {
                const std::string path = attribute->Name().empty() ? name : attribute->Name();
                try {
                    engine::Template tmpl = engine::Templates::Find(path);
                    if (!tmpl) throw std::runtime_error("The Object you want to instantiate is null.");
                    object = tmpl.Instantiate();
                    if (!object) throw std::runtime_error("The template '" + path + "' built nothing.");
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("could not instantiate prefab even though prefab attribute was set: ") +
                                       e.what() + "\n" + path);
                    object = nullptr;
                }
            }
        }
        if (!object) object = world.CreateObject(name);
        T* service = object->GetComponent<T>();
        if (!service) service = object->AddComponent<T>();
        instance = service;
        return service;
    }

    static bool IsAwake() { return static_cast<bool>(Cached()); }

    // Puts the service under the active object of that name, made at the root when missing.
    void SetParent(const char* parentGOName) {
        if (!parentGOName) return;
        engine::World& world = engine::World::Current();
        engine::GameObject* parent = world.Find(parentGOName);
        if (!parent) parent = world.CreateObject(parentGOName);
        GetGameObject()->SetParent(parent);
    }

protected:
    void OnApplicationQuit() override { Cached().Reset(); }

private:
    // A function's static, so Ref<T> is only made once T is complete.
    static engine::Ref<T>& Cached() {
        static engine::Ref<T> _instance;
        return _instance;
    }
};

}  // namespace Vorrendal
