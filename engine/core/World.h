#pragma once
// `engine::World`: every live object, the frame loop, scenes, templates and routines.
//
// Frame(dt) runs, in this order: posted main-thread jobs (and finished async loads); input;
// OnStarted of new components; Update; tweens; routines waiting for seconds, a frame or a
// condition; LateUpdate; drawing; routines waiting for the end of the frame; deferred destroys;
// a pending scene load; a requested quit.
//
// Lifecycle: instantiating runs OnCreated of every component of the new tree inside the call,
// then OnActivated for the active ones. OnStarted runs once, in the first frame after the
// component was made in which it is active and enabled. OnActivated/OnDeactivated follow every
// change of "active in hierarchy and enabled". Destroy waits for the frame's destroy phase. A
// world destroyed without having quit destroys every object as Destroy does, hooks included.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"

namespace engine {

enum class FramePhase {
    Idle,  // between frames
    Jobs,
    Input,
    Start,
    Update,
    Tweens,
    Routines,
    LateUpdate,
    Draw,
    EndOfFrame,
    Destroy,
    SceneLoad,
};

namespace detail {
struct RoutineState;
struct AsyncLoadState;
}

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process; there is one at a time.
    static World& Current();
    static World* TryCurrent();

    // ---- Objects ----
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    bool IsPersistent(const GameObject* object) const;

    // Builds without lifecycle calls; when the outermost scope closes, OnCreated runs for every
    // component added inside it, then OnActivated for the active ones.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& w);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world_;
    };

    GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);

    // Objects are numbered in creation order; a builder that fails has everything it made since
    // its start discarded without callbacks.
    uint64_t NextObjectSerial() const { return nextSerial_; }
    void DiscardObjectsSince(uint64_t serial);

    // ---- Lookups (oldest object first, persistent objects included) ----
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> int CountObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view nameOrPath) const;  // an active object by name, or "root/child"
    GameObject* FindIncludingInactive(std::string_view name) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    // ---- Scenes ----
    // Between frames a load runs at once; during a frame or a load it waits for the frame's
    // scene-load phase. Unknown names log an error and keep the current scene.
    void LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool HasPendingSceneLoad() const { return !pendingScene_.empty(); }

    // ---- Templates loaded asynchronously ----
    AsyncLoad LoadAsync(const std::string& path);
    // Holding keeps async loads pending until released; released loads complete next frame.
    void HoldAsyncLoads(bool hold);
    void ReleaseAsyncLoads();
    // Only the pending loads of one path, so a test can finish loads out of request order.
    void ReleaseAsyncLoads(const std::string& path);

    // ---- Frame ----
    void Frame(float dt);
    FramePhase Phase() const { return phase_; }
    uint64_t FrameCount() const { return frameCount_; }
    bool InFrame() const { return phase_ != FramePhase::Idle; }
    // Later modules plug the input, tween and drawing steps in here; hooks run in the order added.
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);

    // ---- Main-thread jobs ----
    // From any thread; run at the start of the next frame in post order. Dropped after quit.
    void Post(std::function<void()> job);
    // Posted and not yet run; from any thread.
    size_t PendingJobCount() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // ---- Application ----
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    void Quit();  // at the end of the current (or next) frame
    bool IsQuitRequested() const { return quitRequested_; }
    bool HasQuit() const { return hasQuit_; }
    void AddShutdownStep(std::function<void()> step);
    // Runs the quit path now (used when the frame loop cannot run another frame).
    void QuitNow();

    // ---- Routines (used by Component and the awaiters) ----
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutinesOf(Component* owner);
    size_t RunningRoutineCount() const;
    detail::RoutineState* CurrentRoutine() const { return currentRoutine_; }

    // Runs a callback, catching and logging anything it throws (the frame goes on).
    void Guard(const char* what, const GameObject* object, const std::function<void()>& fn);

private:
    friend class GameObject;
    friend class Component;
    friend struct Routine::ChildAwaiter;
    friend struct Seconds;
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct Until;
    friend class RoutineHandle;

    void OnComponentAttached(Component* c);
    void RefreshSubtree(GameObject* root);
    void RefreshComponent(Component* c);
    void RefreshComponent(Component* c, bool objectActive);
    void NotifyParentChanged(GameObject* root);
    static bool AnyListensForParent(const GameObject* o);
    static void NoteDeafness(const GameObject* o);
    void Call(Component* c, const char* what, void (Component::*hook)());

    void RunJobs();
    void RunStart();
    void RunUpdate(bool late);
    void RunDestroyPhase();
    void DestroyNow(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component* c);
    void FreeObject(GameObject* o);
    void CompactComponents();
    void DoLoadScene(const std::string& name);
    void CompleteAsyncLoads();
    void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const;

    // Routines.
    void TickRoutines(bool endOfFrame);
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    void AfterResume(const std::shared_ptr<detail::RoutineState>& s);
    void Finish(const std::shared_ptr<detail::RoutineState>& s);
    void Kill(const std::shared_ptr<detail::RoutineState>& s);
    std::shared_ptr<detail::RoutineState> Adopt(Component* owner, Routine::Handle h);
    void CompactRoutines();
    void MarkFinished(detail::RoutineState& s);

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Component*> components_;                // creation order, null after freeing
    std::vector<Component*> pendingStart_;              // went live before their OnStarted
    std::vector<Component*> updaters_[2];               // Update, LateUpdate: creation order, those that may have one
    uint64_t nextComponentOrder_ = 0;
    bool componentsDirty_ = false;
    uint64_t nextSerial_ = 1;

    int constructionDepth_ = 0;
    std::vector<Ref<Component>> constructed_;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::string activeScene_;
    std::string pendingScene_;
    bool loadingScene_ = false;

    std::vector<std::shared_ptr<detail::AsyncLoadState>> asyncLoads_;
    bool holdAsync_ = false;

    FramePhase phase_ = FramePhase::Idle;
    uint64_t frameCount_ = 0;
    std::vector<std::shared_ptr<std::function<void()>>> hooks_[static_cast<int>(FramePhase::SceneLoad) + 1];
    int callbackDepth_ = 0;
    // Reused lists for subtree walks, one per nesting level: a hook run by one walk may start another.
    struct SubtreeScratch {
        std::vector<std::pair<GameObject*, bool>> objects;  // with: active in the hierarchy
        std::vector<std::pair<Ref<Component>, bool>> comps;  // with: its object's, as collected
    };
    std::vector<std::unique_ptr<SubtreeScratch>> subtreeScratch_;
    size_t subtreeDepth_ = 0;
    // wanted(component, its object active in the hierarchy) picks what visit is called for;
    // visit(component, whether its object is active in the hierarchy now).
    template <class Wanted, class Visit> void ForEachInSubtree(GameObject* root, Wanted wanted, Visit visit);
    // Counts activations and reparentings, so a walk knows when what it collected still holds.
    uint64_t hierarchyEdits_ = 0;
    // Above zero while some components may differ from what their activity says: during a
    // subtree walk, the lifecycle calls that close a construction scope, and a teardown.
    int unsyncedDepth_ = 0;
    struct Unsynced {
        int& depth;
        explicit Unsynced(int& d) : depth(d) { ++depth; }
        ~Unsynced() { --depth; }
        Unsynced(const Unsynced&) = delete;
        Unsynced& operator=(const Unsynced&) = delete;
    };
    // Whether every live component agrees with its object's activity, so a move that leaves the
    // activity as it was has nothing to refresh.
    bool InSync() const { return unsyncedDepth_ == 0; }
    int routineWalkDepth_ = 0;

    mutable std::mutex jobsMutex_;
    std::vector<std::function<void()>> jobs_;
    std::thread::id mainThread_;

    bool paused_ = false;
    std::atomic<bool> quitRequested_{false};  // Quit() may come from any thread
    bool hasQuit_ = false;
    std::vector<std::function<void()>> shutdownSteps_;

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;  // start order
    detail::RoutineState* currentRoutine_ = nullptr;
    bool routinesDirty_ = false;
};

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T> int World::CountObjectsOfType(bool includeInactive) const {
    int n = 0;
    for (const auto& o : objects_) {
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (o->GetComponent<T>()) ++n;
    }
    return n;
}

}  // namespace engine
