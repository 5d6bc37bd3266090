#pragma once
// Base of the game's persistent services: `Instance` finds the one object of T or makes it.

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Vorrendal {

// The shut-down flags of every service type that has shut down. The game runs one world per
// process and never clears them; a process that runs one world after another (each test's) clears
// them before the next world starts.
class SingletonShutdowns {
public:
    static void ClearAll() {
        for (bool* flag : Flags()) *flag = false;
        Flags().clear();
    }

private:
    template <class T> friend class Singleton;
    static std::vector<bool*>& Flags() {
        static std::vector<bool*> flags;
        return flags;
    }
};

template <class T> class Singleton : public engine::Component {
public:
    // The service object of T, or nothing once T's object was destroyed or the game is quitting.
    // Main thread only. The pointer is good for the current call; keep a Ref<T> across frames.
    static T* Instance() {
        engine::World& world = engine::World::Current();
        if constexpr (engine::kDebugBuild) {
            // Every call, also once shut down: a caller on the wrong thread is wrong either way.
            if (!world.IsMainThread()) {
                engine::Log::Error("[Singleton] Instance '" + engine::FullTypeName<T>() +
                                   "' used off the main thread");
                std::abort();
            }
        }
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + engine::FullTypeName<T>() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        // Re-entrant: the new component's OnCreated may reach Instance again.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        engine::Ref<T>& instance = Cached();
        if (!instance) {
            if (T* found = world.FindObjectOfType<T>()) {
                instance = found;
            } else {
                engine::GameObject* object = world.CreateObject(engine::FullTypeName<T>() + " (Singleton)");
                T* made = object->AddComponent<T>();
                instance = made;
                world.DontDestroyOnLoad(object);
            }
        }
        return instance.Get();
    }

    static bool IsShuttingDown() { return m_ShuttingDown; }

    // The builder of a service's template: one object, named after the type, holding the service.
    static engine::GameObject* BuildServiceObject() {
        engine::GameObject* root = engine::World::Current().CreateObject(engine::ShortTypeName<T>());
        root->AddComponent<T>();
        return root;
    }

protected:
    // A service with its own OnDestroyed calls this one, or its shut-down is never noticed.
    void OnDestroyed() override { ShutDown(); }
    void OnApplicationQuit() override { ShutDown(); }

private:
    static void ShutDown() {
        if (m_ShuttingDown) return;
        m_ShuttingDown = true;
        SingletonShutdowns::Flags().push_back(&m_ShuttingDown);
    }

    static inline bool m_ShuttingDown = false;  // for the rest of the world's life
    static inline std::recursive_mutex m_Lock;
    // A function's static, so Ref<T> is only made once T is complete.
    static engine::Ref<T>& Cached() {
        static engine::Ref<T> m_Instance;
        return m_Instance;
    }
};

}  // namespace Vorrendal
