/*
 * Runs the single live world: it owns the game objects, takes them through a fixed order of phases
 * each frame, calls component hooks and drives routines. Attaching a component leads to OnCreated
 * and OnActivated, at once or when the outermost construction scope closes, and OnStarted follows
 * in a later start phase. Destroy marks and queues; the destroy phase runs the closing hooks and
 * frees. Hooks may change the tree while it is being walked, so walks over components mostly hold
 * Refs taken beforehand and check them again before each call. Quit sets a flag that the end of
 * Frame acts on.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/detail/BlockPool.h"
#include "engine/core/detail/RoutineState.h"

namespace engine {

namespace {
World* gCurrent = nullptr;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Does nothing for a null error, so callers pass whatever they have. If the owner is already
// freed, the name Kill saved in ownerName is used.
void LogRoutineError(const detail::RoutineState& s, const std::exception_ptr& error) {
    if (!error) return;
    const Component* owner = s.owner.Get();
    const std::string name = owner ? owner->Name() : s.ownerName;
    Log::Error("Exception in routine of '" + name + "': " + Describe(error));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

World::World() {
    if (gCurrent) throw std::logic_error("engine::World: only one world may exist at a time");
    gCurrent = this;
    mainThread_ = std::this_thread::get_id();
    Time::Reset();
}

World::~World() {
    // A world that never quit destroys its objects as Destroy would, so whatever they bound to
    // process-wide lists in their hooks is unbound again (OnDeactivated, then OnDestroyed).
    if (!hasQuit_) {
        // Queued destroys run first; DestroyNow then takes the roots that are left.
        RunDestroyPhase();
        DestroyNow(RootObjects());
    }
    // Then the coroutine frames left (children before parents), and every object.
    // Taken out of the list and marked finished before each frame goes: their destructors may
    // call back into the routines.
    while (!routines_.empty()) {
        // Swapped out because a frame's destructor may start or stop routines and so touch
        // routines_; the outer loop takes another round for any that were added. A child is
        // adopted after its parent, so walking backwards reaches it first.
        std::vector<std::shared_ptr<detail::RoutineState>> routines;
        routines.swap(routines_);
        for (auto it = routines.rbegin(); it != routines.rend(); ++it) {
            auto& s = *it;
            Routine::Handle h = s->handle;
            const bool live = !s->finished;
            s->handle = {};
            s->finished = true;
            if (live && h) h.destroy();
        }
    }
    components_.clear();
    objects_.clear();
    gCurrent = nullptr;
}

World& World::Current() {
    if (!gCurrent) throw std::logic_error("engine::World: no world exists");
    return *gCurrent;
}

World* World::TryCurrent() { return gCurrent; }

World::ConstructionScope::ConstructionScope(World& w) : world_(w) { ++world_.constructionDepth_; }

World::ConstructionScope::~ConstructionScope() {
    // Scopes nest, for example when a scene builder instantiates a template; only the outermost
    // one runs the hooks, once the whole tree stands.
    if (--world_.constructionDepth_ > 0) return;
    const Unsynced unsynced(world_.unsyncedDepth_);
    std::vector<Ref<Component>> made;
    // The depth is already 0 here, so a component attached by one of the hooks below gets its own
    // OnCreated straight from OnComponentAttached and does not join this list.
    made.swap(world_.constructed_);
    // Two passes: OnCreated runs for the whole batch before the first OnActivated caused by the
    // second pass. Refs are checked because a failed build or an earlier hook may have removed a
    // component.
    for (const auto& ref : made) {
        Component* c = ref.Get();
        if (!c || c->created_) continue;
        world_.Call(c, "OnCreated", &Component::OnCreated);
        c->created_ = true;
    }
    for (const auto& ref : made)
        if (Component* c = ref.Get()) world_.RefreshComponent(c);
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = object.get();
    // Serials rise with creation, which is how DiscardObjectsSince tells the objects of a failed
    // build from older ones.
    raw->serial_ = nextSerial_++;
    objects_.push_back(std::move(object));
    if (parent) {
        raw->parent_ = parent;
        parent->AddChild(raw);
    }
    return raw;
}

// Registers a new component and brings it to life, or leaves that to the open construction scope.
// bornFrame_ keeps it from starting in the frame it was made, and order_ fixes the starting order.
void World::OnComponentAttached(Component* c) {
    c->bornFrame_ = frameCount_;
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
    // It joins both update lists without a check of what its class overrides; RunUpdate drops it
    // from a list once its base hook has marked it.
    updaters_[0].push_back(c);
    updaters_[1].push_back(c);
    if (constructionDepth_ > 0) {
        constructed_.emplace_back(c);
        return;
    }
    Call(c, "OnCreated", &Component::OnCreated);
    c->created_ = true;
    RefreshComponent(c);
}

// Marks the whole subtree at once but queues just its root, so the objects live on until the
// destroy phase. A second call, also for a child in the subtree, returns early.
void World::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
    }
    // The queue holds weak handles, so an object freed before the phase comes reads empty and is
    // skipped.
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    componentDestroyQueue_.emplace_back(component);
}

// Removes what a failed build left behind, without hooks, and at once rather than in the destroy
// phase. The caller must pass the serial it read before the build began.
void World::DiscardObjectsSince(uint64_t serial) {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (o->serial_ < serial) continue;
        // A new object is a root here if its parent is older or absent. With serial 10, object 10
        // under object 4, 11 under 10 and 12 on its own give the roots 10 and 12; 11 goes with 10.
        if (!o->parent_ || o->parent_->serial_ < serial) roots.push_back(o.get());
    }
    if (roots.empty()) return;
    // None of their hooks ran yet (they were made inside a construction scope), so none run now.
    for (GameObject* r : roots) {
        std::vector<GameObject*> subtree;
        CollectSubtree(r, subtree);
        // DestroyNow calls OnDestroyed just for created components, so clearing the flag keeps it
        // silent.
        for (GameObject* o : subtree)
            for (auto& c : o->components_) c->created_ = false;
    }
    DestroyNow(roots);
}

void World::DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root, since a scene load looks at roots alone; a persistent child
    // therefore keeps its whole tree.
    if (object) object->Root()->persistent_ = true;
}

bool World::IsPersistent(const GameObject* object) const {
    const GameObject* o = object;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

GameObject* World::Instantiate(const Template& tmpl, GameObject* parent) { return tmpl.Instantiate(parent); }

// Appends the root and its descendants breadth first, with the list serving as its own queue.
// Parents therefore come before their children.
void World::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const {
    out.push_back(root);
    // Starts at the entry just pushed, so entries from earlier calls are not expanded again: with
    // 3 already present, the root is index 3. An index is used because push_back may move the
    // elements.
    for (size_t i = out.size() - 1; i < out.size(); ++i)
        for (GameObject* child : out[i]->Children()) out.push_back(child);
}

// ---------------------------------------------------------------------------------------------
// Active state and callbacks

void World::Call(Component* c, const char* what, void (Component::*hook)()) {
    ++callbackDepth_;
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of '" + c->Name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of '" + c->Name() + "'");
    }
    --callbackDepth_;
}

// The same protection for callables that are not plain hooks; object may be null and then the
// message names nobody.
void World::Guard(const char* what, const GameObject* object, const std::function<void()>& fn) {
    ++callbackDepth_;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + (object ? " of '" + object->Name() + "'" : std::string()) +
                   ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + (object ? " of '" + object->Name() + "'" : std::string()));
    }
    --callbackDepth_;
}

void World::RefreshComponent(Component* c) {
    if (!c->created_ || c->destroyed_) return;
    RefreshComponent(c, c->gameObject_->ActiveInHierarchy());
}

void World::RefreshComponent(Component* c, bool objectActive) {
    if (!c->created_ || c->destroyed_) return;
    const bool now = c->enabled_ && objectActive;
    if (now == c->live_) return;
    // Set before the hook runs, so a refresh from inside the hook sees no change and does not call
    // it a second time.
    c->live_ = now;
    // Toggling a component before its start can queue it several times; RunStart removes the
    // duplicates.
    if (now && !c->started_) pendingStart_.push_back(c);
    // A class that keeps the base hook has nothing to be told; pooled objects go in and out by
    // the thousand in one frame.
    if (now ? c->noActivated_ : c->noDeactivated_) return;
    Call(c, now ? "OnActivated" : "OnDeactivated", now ? &Component::OnActivated : &Component::OnDeactivated);
}

// Visits the components of a subtree that pass wanted, from a list completed before the first
// visit. visit also receives a callable that tells whether the component's object is active at
// that moment.
template <class Wanted, class Visit> void World::ForEachInSubtree(GameObject* root, Wanted wanted, Visit visit) {
    // The list is taken before the first call; hooks may change the tree or start a walk of their own.
    if (subtreeDepth_ == subtreeScratch_.size()) subtreeScratch_.push_back(std::make_unique<SubtreeScratch>());
    // Each nesting depth has its own scratch lists, which keep their capacity between walks. They
    // sit behind unique_ptr, so this reference holds when a nested walk enlarges the outer vector.
    SubtreeScratch& s = *subtreeScratch_[subtreeDepth_++];
    struct Leave {
        size_t& depth;
        // Gives the depth back even when something in the walk throws.
        ~Leave() { --depth; }
    } leave{subtreeDepth_};
    const Unsynced unsynced(unsyncedDepth_);
    s.objects.clear();
    s.comps.clear();
    // Breadth first, each object with whether it is active in the hierarchy: a child is when its
    // parent is and it is itself.
    s.objects.push_back({root, root->ActiveInHierarchy()});
    for (size_t i = 0; i < s.objects.size(); ++i) {
        // Copied out of the list, because the push_back below may reallocate it.
        const auto [o, active] = s.objects[i];
        for (GameObject* child : o->Children()) s.objects.push_back({child, active && child->activeSelf_});
        for (auto& c : o->components_)
            if (wanted(c.get(), active)) s.comps.emplace_back(c.get(), active);
    }
    const uint64_t edits = hierarchyEdits_;
    for (const auto& [ref, active] : s.comps) {
        Component* c = ref.Get();
        if (!c) continue;
        // What was collected holds until a hook activates or moves something.
        visit(c, [this, c, edits, collected = active] {
            // The walk up the parents is paid for only after an edit; until then the collected
            // value answers.
            return hierarchyEdits_ == edits ? collected : c->gameObject_->ActiveInHierarchy();
        });
    }
}

void World::RefreshSubtree(GameObject* root) {
    // Only components whose state may change, or that own routines to stop, are visited; a hook
    // that changes another part of the tree refreshes that part itself.
    auto mayChange = [](const Component* c, bool objectActive) {
        // Routines depend on the object being active, not on the component being enabled, so a
        // disabled component whose live_ does not change can still have some to stop.
        if (c->liveRoutines_ > 0) return true;
        if (!c->created_ || c->destroyed_) return false;
        return (c->enabled_ && objectActive) != c->live_;
    };
    ForEachInSubtree(root, mayChange, [this](Component* c, auto activeNow) {
        // Routines stop before OnDeactivated runs. The state is asked for again on the next line,
        // since tearing down their frames can run code that changes it.
        if (c->liveRoutines_ > 0 && !activeNow()) StopRoutinesOf(c);
        RefreshComponent(c, activeNow());
    });
}

// Answers whether anything in the subtree may override OnParentChanged, stopping at the first hit.
// A component not yet tried counts as a listener until its base hook has marked it.
bool World::AnyListensForParent(const GameObject* o) {
    // Pooled objects move by the thousand in one frame: an object whose components are all known
    // to be deaf is answered without a look at each of them.
    if (!o->deafToParents_) {
        for (const auto& c : o->components_)
            if (c->created_ && !c->noParentChanged_) return true;
        NoteDeafness(o);
    }
    for (const GameObject* child : o->Children())
        if (AnyListensForParent(child)) return true;
    return false;
}

void World::NoteDeafness(const GameObject* o) {
    bool deaf = true;
    // One component that is not created yet keeps the object undecided, because it may turn out to
    // listen later.
    for (const auto& c : o->components_) deaf = deaf && c->created_ && c->noParentChanged_;
    o->deafToParents_ = deaf;
}

void World::NotifyParentChanged(GameObject* root) {
    // Pooled objects move by the thousand in a frame, and most of them hold nobody who listens.
    if (!AnyListensForParent(root)) return;
    auto listens = [](const Component* c, bool) { return c->created_ && !c->noParentChanged_; };
    // A hook may destroy the root during the walk; the weak handle shows that before the tree is
    // read again.
    const Ref<GameObject> kept(root);
    ForEachInSubtree(root, listens,
                     [this](Component* c, auto) { Call(c, "OnParentChanged", &Component::OnParentChanged); });
    // Those that only have the base hook know it now; noted while they are at hand, so the next
    // move of this subtree need not look at them again.
    if (!kept.Get() || root->destroying_) return;
    std::vector<const GameObject*> todo{root};
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        if (!o->deafToParents_) NoteDeafness(o);
        for (const GameObject* child : o->Children()) todo.push_back(child);
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& o : objects_) {
            if (o->parent_ || o->name_ != rootName || !o->ActiveInHierarchy()) continue;
            // Several roots may share a name; one without an active match does not end the search.
            GameObject* found = o->Find(nameOrPath.substr(slash + 1));
            if (found && found->ActiveInHierarchy()) return found;
        }
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o->name_ == nameOrPath && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

// Compares the whole text with names, so a slash is not treated as a path here.
GameObject* World::FindIncludingInactive(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->parent_) roots.push_back(o.get());
    return roots;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::DestroyNow(const std::vector<GameObject*>& roots) {
    const Unsynced unsynced(unsyncedDepth_);
    std::vector<Ref<GameObject>> doomed;
    {
        std::vector<GameObject*> all;
        for (GameObject* r : roots) CollectSubtree(r, all);
        // An object and its parent can both be queued, if the child was destroyed first; the set
        // keeps the child from being taken twice.
        std::unordered_set<GameObject*> seen;
        for (GameObject* o : all) {
            if (!seen.insert(o).second) continue;
            o->destroying_ = true;
            doomed.emplace_back(o);
        }
    }
    std::vector<Ref<Component>> comps;
    for (const auto& ref : doomed)
        if (GameObject* o = ref.Get())
            for (auto& c : o->components_) comps.emplace_back(c.get());

    for (const auto& ref : comps) {
        Component* c = ref.Get();
        if (!c) continue;
        c->destroying_ = true;
        StopRoutinesOf(c);
        if (c->live_) {
            // Cleared before the hook, so a nested teardown or refresh does not deactivate the
            // component again.
            c->live_ = false;
            Call(c, "OnDeactivated", &Component::OnDeactivated);
        }
    }
    for (const auto& ref : comps) {
        Component* c = ref.Get();
        // A hook above may have led to another teardown that already dealt with this component.
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->created_) Call(c, "OnDestroyed", &Component::OnDestroyed);
    }

    // Anything added to a dying object during those callbacks goes with it, silently.
    for (const auto& ref : doomed) {
        GameObject* o = ref.Get();
        if (!o) continue;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            StopRoutinesOf(c.get());
            c->ownedRoutines_.clear();
        }
        // Only the top of a dying tree has to leave a surviving parent; below it, parent and child
        // go together.
        if (o->parent_ && !o->parent_->destroying_) o->parent_->RemoveChild(o);
        o->freeing_ = true;
    }
    // Must come before the objects are erased: it reads destroyed_ through raw pointers that the
    // next line leaves dangling.
    CompactComponents();
    // The freeing_ marks let one pass over objects_ remove the batch, and the order of the
    // survivors stays as it was.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->freeing_; });
}

// The same stages for one component on an object that lives on. All lists of raw pointers must
// forget it before the last line frees it.
void World::DestroyComponentNow(Component* c) {
    const Unsynced unsynced(unsyncedDepth_);
    StopRoutinesOf(c);
    if (c->live_) {
        c->live_ = false;
        Call(c, "OnDeactivated", &Component::OnDeactivated);
    }
    if (!c->destroyed_) {
        c->destroyed_ = true;
        if (c->created_) Call(c, "OnDestroyed", &Component::OnDestroyed);
    }
    StopRoutinesOf(c);  // anything its own hooks started goes with it
    c->ownedRoutines_.clear();
    std::erase(components_, c);
    std::erase(pendingStart_, c);
    for (auto& list : updaters_) std::erase(list, c);
    // Fetched first, because the component itself is gone once the erase below has run.
    GameObject* o = c->gameObject_;
    std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::CompactComponents() {
    std::erase_if(components_, [](Component* c) { return c == nullptr || c->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
    for (auto& list : updaters_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
}

// Repeats until both queues are empty, so anything destroyed by a closing hook still goes in this
// phase.
void World::RunDestroyPhase() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        std::vector<GameObject*> roots;
        for (const auto& ref : objects)
            if (GameObject* o = ref.Get()) roots.push_back(o);
        if (!roots.empty()) DestroyNow(roots);

        // Components come after objects: one whose object was just freed reads empty here and is
        // not torn down twice.
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (const auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes and async loads

void World::LoadScene(const std::string& name) {
    if (!Scenes::Contains(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    // Loading now could free objects whose code is still on the stack, so the name is kept for the
    // scene phase at the end of a frame. Of several requests the last wins.
    if (InFrame() || loadingScene_ || callbackDepth_ > 0) {
        if (!pendingScene_.empty())
            Log::Warning("Scene load of '" + pendingScene_ + "' replaced by '" + name + "' before it ran");
        pendingScene_ = name;
        return;
    }
    DoLoadScene(name);
}

void World::DoLoadScene(const std::string& name) {
    const SceneBuilder* builder = Scenes::Find(name);
    if (!builder) return;
    loadingScene_ = true;
    std::vector<GameObject*> doomed;
    // Persistence is read from roots, where DontDestroyOnLoad puts it.
    for (const auto& o : objects_)
        if (!o->parent_ && !o->persistent_) doomed.push_back(o.get());
    if (!doomed.empty()) DestroyNow(doomed);
    // Changed after the old scene is gone, so its closing hooks ran under the old name.
    activeScene_ = name;
    {
        // The scope closes, and runs the new objects' hooks, while loadingScene_ is still set; a
        // LoadScene from one of them is therefore postponed too.
        ConstructionScope scope(*this);
        Guard("scene builder", nullptr, [builder] { (*builder)(); });
    }
    loadingScene_ = false;
}

AsyncLoad World::LoadAsync(const std::string& path) {
    auto s = std::make_shared<detail::AsyncLoadState>();
    s->path = path;
    s->requestedFrame = frameCount_;
    asyncLoads_.push_back(s);
    return AsyncLoad(s);
}

// While held, loads finish only after a release; lifting the hold lets the waiting ones through at
// the next check.
void World::HoldAsyncLoads(bool hold) { holdAsync_ = hold; }

void World::ReleaseAsyncLoads() {
    // Marks the loads pending now; one requested later under the hold needs a release of its own.
    for (auto& s : asyncLoads_) s->released = true;
}

void World::ReleaseAsyncLoads(const std::string& path) {
    for (auto& s : asyncLoads_)
        if (s->path == path) s->released = true;
}

void World::CompleteAsyncLoads() {
    if (asyncLoads_.empty()) return;
    std::vector<std::shared_ptr<detail::AsyncLoadState>> pending;
    pending.swap(asyncLoads_);
    for (auto& s : pending) {
        // A load requested in frame 4 is ready in frame 5 at the earliest, even for a template
        // that is already registered.
        const bool ready = s->requestedFrame < frameCount_ && (!holdAsync_ || s->released);
        if (!ready) {
            asyncLoads_.push_back(s);
            continue;
        }
        s->result = Templates::Find(s->path);
        if (!s->result) Log::Error("Template '" + s->path + "' couldn't be loaded: no such resource");
        // Set for an unknown path as well, with an empty result, so routines awaiting the load
        // wake up instead of waiting forever.
        s->done = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Frame

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // Held by shared_ptr, so Frame can keep a hook alive while it runs even if adding another one
    // moves the list.
    hooks_[static_cast<int>(phase)].push_back(std::make_shared<std::function<void()>>(std::move(hook)));
}

// Plays one frame; the order of the phases is what the waits and postponed work rely on. Loads
// finish before the routine phase, so a routine that has been awaiting one resumes in the same
// frame, and destruction follows the end-of-frame routines.
void World::Frame(float dt) {
    if (hasQuit_) return;
    ++frameCount_;
    Time::BeginFrame(dt, frameCount_);

    auto runHooks = [this](FramePhase p) {
        phase_ = p;
        // By index: a hook may add another hook to its own phase.
        auto& list = hooks_[static_cast<int>(p)];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::shared_ptr<std::function<void()>> hook = list[i];
            Guard("frame hook", nullptr, *hook);
        }
    };

    phase_ = FramePhase::Jobs;
    RunJobs();
    CompleteAsyncLoads();
    runHooks(FramePhase::Input);
    phase_ = FramePhase::Start;
    RunStart();
    phase_ = FramePhase::Update;
    RunUpdate(false);
    runHooks(FramePhase::Tweens);
    phase_ = FramePhase::Routines;
    TickRoutines(false);
    phase_ = FramePhase::LateUpdate;
    RunUpdate(true);
    runHooks(FramePhase::Draw);
    phase_ = FramePhase::EndOfFrame;
    TickRoutines(true);
    phase_ = FramePhase::Destroy;
    RunDestroyPhase();
    phase_ = FramePhase::SceneLoad;
    if (!pendingScene_.empty()) {
        std::string name;
        // Taken out first, so a scene requested during this load is stored as a new request and
        // runs at the end of the next frame.
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
    phase_ = FramePhase::Idle;
    if (quitRequested_) QuitNow();
}

void World::RunJobs() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard lock(jobsMutex_);
        // Jobs are taken under the lock but run outside it: a job that calls Post would otherwise
        // lock the mutex twice. What it posts runs in the next frame.
        jobs.swap(jobs_);
    }
    for (auto& job : jobs) Guard("posted job", nullptr, job);
}

void World::RunStart() {
    // Only components that went live unstarted are looked at; they start in creation order.
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    // Components that went inactive again are dropped here; RefreshComponent queues them anew when
    // they come back.
    std::erase_if(batch, [](Component* c) { return c->started_ || c->destroyed_ || !c->live_; });
    // Usually already in creation order: a board's worth of new bubbles need not be sorted again.
    const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    if (!std::is_sorted(batch.begin(), batch.end(), byOrder)) std::sort(batch.begin(), batch.end(), byOrder);
    // order_ is unique, so after sorting the duplicates stand side by side, as std::unique needs.
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (const auto& ref : refs) {
        Component* c = ref.Get();
        // Checked again because an earlier OnStarted in this batch may have deactivated or removed
        // the component.
        if (!c || c->started_ || c->destroyed_ || !c->live_) continue;
        // One made by an input hook of frame 12 has bornFrame_ 12 and starts in 13; one made
        // between frames 11 and 12 has 11 and starts in 12.
        if (c->bornFrame_ >= frameCount_) {
            pendingStart_.push_back(c);  // made during this frame: starts next frame
            continue;
        }
        // Set before the call, so an OnStarted that throws is not tried again.
        c->started_ = true;
        Call(c, "OnStarted", &Component::OnStarted);
    }
}

void World::RunUpdate(bool late) {
    // A component whose class keeps the base hook marks itself on the first call and leaves the list.
    std::vector<Component*>& list = updaters_[late ? 1 : 0];
    bool drop = false;
    // The length is fixed beforehand, so components attached during the pass are not reached in
    // it.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {  // an immediate discard may shorten it
        Component* c = list[i];
        if (late ? c->noLateUpdate_ : c->noUpdate_) {
            drop = true;
            continue;
        }
        if (!c->started_ || !c->live_ || c->destroyed_) continue;
        if (late)
            Call(c, "LateUpdate", &Component::LateUpdate);
        else
            Call(c, "Update", &Component::Update);
    }
    // Marked entries leave after the loop, which keeps the indices steady while hooks run.
    if (drop) std::erase_if(list, [late](Component* c) { return late ? c->noLateUpdate_ : c->noUpdate_; });
}

void World::Post(std::function<void()> job) {
    std::lock_guard lock(jobsMutex_);
    // Once quitting has been requested, jobs are dropped without notice. The flag is read under
    // the lock Quit sets it under, so no job slips in after QuitNow has cleared the queue.
    if (quitRequested_ || hasQuit_) return;
    jobs_.push_back(std::move(job));
}

size_t World::PendingJobCount() const {
    std::lock_guard lock(jobsMutex_);
    return jobs_.size();
}

// ---------------------------------------------------------------------------------------------
// Application

void World::SetPaused(bool paused) {
    // Repeating the current state tells nobody. On a change, only live components are told, so one
    // that is inactive at the time misses it.
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<Ref<Component>> comps(components_.begin(), components_.end());
    for (const auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || !c->live_ || c->destroyed_) continue;
        Guard("OnApplicationPause", c->gameObject_, [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::Quit() {
    std::lock_guard lock(jobsMutex_);
    quitRequested_ = true;
}

void World::AddShutdownStep(std::function<void()> step) { shutdownSteps_.push_back(std::move(step)); }

// Ends the world once: tells created components, active or not, then destroys the objects and runs
// the shut-down steps in reverse order of their adding. Steps therefore run after the destruction
// hooks.
void World::QuitNow() {
    if (hasQuit_) return;
    {
        std::lock_guard lock(jobsMutex_);
        quitRequested_ = true;
        // Jobs still waiting are thrown away, not run.
        jobs_.clear();
    }
    std::vector<Ref<Component>> comps(components_.begin(), components_.end());
    for (const auto& ref : comps)
        if (Component* c = ref.Get(); c && c->created_)
            Call(c, "OnApplicationQuit", &Component::OnApplicationQuit);
    RunDestroyPhase();
    DestroyNow(RootObjects());
    for (auto it = shutdownSteps_.rbegin(); it != shutdownSteps_.rend(); ++it)
        Guard("shut-down step", nullptr, *it);
    shutdownSteps_.clear();
    // From here on Frame does nothing, and the destructor skips its own round of hooks.
    hasQuit_ = true;
}

// ---------------------------------------------------------------------------------------------
// Routines

std::shared_ptr<detail::RoutineState> World::Adopt(Component* owner, Routine::Handle h) {
    auto s = detail::MakePooled<detail::RoutineState>();
    s->handle = h;
    s->owner = Ref<Component>(owner);
    h.promise().state = s.get();
    s->self = s;
    if (owner) {
        ++owner->liveRoutines_;
        auto& list = owner->ownedRoutines_;
        // True for sizes that are powers of two from 16 on: 32 & 31 is 0, while 17 & 16 is 16.
        // Dead entries are thus cleared out rarely, and most additions cost no scan.
        if (list.size() >= 16 && (list.size() & (list.size() - 1)) == 0)  // now and then, drop the ended
            std::erase_if(list, [](const auto& weak) {
                auto state = weak.lock();
                return !state || state->finished;
            });
        list.push_back(s);
    }
    routines_.push_back(s);
    return s;
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.IsValid()) return {};
    // The object must be active, but the component may be disabled.
    if (!owner || owner->destroyed_ || !owner->gameObject_->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + (owner ? owner->Name() : std::string("?")) +
                   "' is inactive");
        return {};  // the routine's frame goes with `routine`; its body never ran
    }
    auto s = Adopt(owner, routine.Release());
    // Resuming can finish routines while an outer tick walks routines_ by index; the depth puts
    // off removal until the outermost walk is over.
    ++routineWalkDepth_;
    Resume(s);
    --routineWalkDepth_;
    if (routineWalkDepth_ == 0) CompactRoutines();
    return RoutineHandle(s);
}

void World::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    // A routine that is already on the stack must not be resumed again, and a finished one has no
    // frame left.
    if (s->finished || s->running) return;
    detail::RoutineState* previous = currentRoutine_;
    // Cleared before resuming, because the next await inside the call writes the new wait. An
    // exception from the body does not come out of resume; the promise stores it for Finish or
    // Kill.
    s->wait = detail::WaitKind::None;
    s->running = true;
    currentRoutine_ = s.get();
    ++callbackDepth_;
    s->handle.resume();
    --callbackDepth_;
    currentRoutine_ = previous;
    s->running = false;
    AfterResume(s);
}

void World::AfterResume(const std::shared_ptr<detail::RoutineState>& s) {
    // A stop requested while the body ran is carried out now that it is suspended. It is tested
    // before done, so a stopped routine does not report a normal end to its parent.
    if (s->stopRequested) {
        Kill(s);
    } else if (s->handle && s->handle.done()) {
        Finish(s);
    }
}

// Ends a routine that ran to its end or threw. A parent awaiting it is resumed with the error,
// which then throws at its co_await; without one to take it, the error is logged.
void World::Finish(const std::shared_ptr<detail::RoutineState>& s) {
    Routine::Handle h = s->handle;
    // Copied first, as the promise lives in the frame destroyed below.
    std::exception_ptr error = h.promise().error;
    // Marked finished before the frame goes: its destructors may call back into the routines.
    s->handle = {};
    MarkFinished(*s);
    h.destroy();

    auto parent = s->parent.lock();
    // The parent counts only if it still waits for this very child.
    if (parent && !parent->finished && parent->wait == detail::WaitKind::Child && parent->child == s) {
        parent->child = nullptr;
        parent->wait = detail::WaitKind::None;
        if (!parent->stopRequested) {
            parent->childError = error;
            // A parent on the stack is the one that just started this child; it carries on by itself.
            if (!parent->running) Resume(parent);
            return;
        }
        Kill(parent);
    }
    LogRoutineError(*s, error);
}

// Stops a routine now if it is suspended; if it is running, marks it so that AfterResume finishes
// the job. Calling it again on a finished one does nothing.
void World::Kill(const std::shared_ptr<detail::RoutineState>& s) {
    if (s->finished) return;
    s->stopRequested = true;
    // Child first. One still on the stack ends at its next suspension and takes this one with it,
    // so a parent's frame (which the child may point into) outlives the child.
    if (auto child = s->child) {
        Kill(child);
        if (!child->finished || s->finished) return;  // later, or its end took this one already
        s->child = nullptr;
    }
    if (s->running) {  // ends at its next suspension
        // Its owner may be gone by then; keep the name for the error line.
        if (Component* owner = s->owner.Get(); owner && owner->destroyed_) s->ownerName = owner->Name();
        return;
    }
    Routine::Handle h = s->handle;
    // Handle and finished flag change before the frame is destroyed, so a call back from its
    // destructors finds the routine already over.
    s->handle = {};
    MarkFinished(*s);
    if (h) {
        if (h.done()) LogRoutineError(*s, h.promise().error);  // threw after it was stopped
        h.destroy();
    }
    auto parent = s->parent.lock();
    // Say A awaits B and B's body stops A. Kill(A) marks both, but B is running, so both stay.
    // When B suspends, AfterResume kills B, and this line then takes A along.
    if (parent && parent->stopRequested && parent->child == s) Kill(parent);
}

// Does not remove the state from routines_, since a walk may be under way; the flag tells
// CompactRoutines there is something to remove.
void World::MarkFinished(detail::RoutineState& s) {
    s.finished = true;
    routinesDirty_ = true;
    if (Component* owner = s.owner.Get(); owner && owner->liveRoutines_ > 0)
        if (--owner->liveRoutines_ == 0) owner->ownedRoutines_.clear();
}

// Kills what the owner has unfinished. A null owner means the routines adopted without one. Any
// that is on the stack stays counted in liveRoutines_ until it suspends.
void World::StopRoutinesOf(Component* owner) {
    // Pooled objects put away by the hundred in one frame: most never ran a routine.
    if (routines_.empty() || (owner && owner->liveRoutines_ == 0)) return;
    const Ref<Component> key(owner);
    auto mine = [&key](const std::shared_ptr<detail::RoutineState>& s) { return s && !s->finished && s->owner == key; };
    if (owner && owner->ownedRoutines_.size() == 1) {
        // The usual case, without a list of its own.
        if (auto s = owner->ownedRoutines_.front().lock(); mine(s)) Kill(s);
    } else {
        // Collected first, because ending the last routine clears ownedRoutines_ in MarkFinished,
        // which would break a direct loop over it.
        std::vector<std::shared_ptr<detail::RoutineState>> found;
        if (owner) {
            for (const auto& weak : owner->ownedRoutines_)
                if (auto s = weak.lock(); mine(s)) found.push_back(std::move(s));
        } else {
            for (auto& s : routines_)
                if (mine(s)) found.push_back(s);
        }
        // Newest first, so an awaited routine goes before the one awaiting it.
        for (auto it = found.rbegin(); it != found.rend(); ++it) Kill(*it);
    }
    if (owner && owner->liveRoutines_ == 0) owner->ownedRoutines_.clear();
    if (routineWalkDepth_ == 0) CompactRoutines();
}

void World::CompactRoutines() {
    if (!routinesDirty_) return;
    routinesDirty_ = false;
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

size_t World::RunningRoutineCount() const {
    size_t n = 0;
    for (const auto& s : routines_)
        if (!s->finished) ++n;
    return n;
}

// Tests each suspended routine's wait and resumes those that are due. It runs twice a frame: once
// in the routine phase, and once at the end of the frame for EndOfFrame waits.
void World::TickRoutines(bool endOfFrame) {
    ++routineWalkDepth_;
    // Routines started during the walk are appended beyond n and wait for a later tick. The list
    // cannot shrink meanwhile, because the depth holds back CompactRoutines.
    const size_t n = routines_.size();
    const double dt = Time::DeltaTime();
    for (size_t i = 0; i < n; ++i) {
        // A copy, not a reference: a start may reallocate routines_, and the state has to last
        // through its own end.
        auto s = routines_[i];
        if (s->finished || s->running || s->stopRequested) continue;
        if (!s->owner) {  // its component went without stopping it (started during its teardown)
            Kill(s);
            continue;
        }
        bool ready = false;
        switch (s->wait) {
        case detail::WaitKind::Seconds:
            if (!endOfFrame && frameCount_ > s->waitFrame) {
                // A wait of 0.05 entered in frame 10 with steps of 0.02 reaches 0.02, 0.04 and
                // 0.06, so it ends in frame 13. A time scale of 0 adds nothing and holds it.
                s->elapsed += dt;
                // The margin absorbs rounding: ten steps of 0.01 add up to slightly less than 0.1
                // and would otherwise cost another frame.
                ready = s->elapsed + 1e-6 >= s->seconds;
            }
            break;
        case detail::WaitKind::NextFrame:
            ready = !endOfFrame && frameCount_ > s->waitFrame;
            break;
        case detail::WaitKind::Until:
            if (!endOfFrame && frameCount_ > s->waitFrame) {
                try {
                    // An empty predicate is never ready, so such a routine waits until it is
                    // stopped.
                    ready = s->predicate && s->predicate();
                } catch (...) {
                    // Thrown out of the routine's wait: ends it like an exception from its body.
                    if (s->finished) {
                        // The predicate itself stopped the routine before throwing; its frame and
                        // promise are gone, so the error can just be logged.
                        LogRoutineError(*s, std::current_exception());
                    } else {
                        s->handle.promise().error = std::current_exception();
                        Finish(s);
                    }
                    continue;
                }
            }
            break;
        case detail::WaitKind::EndOfFrame:
            ready = endOfFrame && frameCount_ >= s->waitFrame;
            break;
        case detail::WaitKind::None:
        // The tick does not wake a parent waiting for a child; Finish does that as soon as the
        // child ends.
        case detail::WaitKind::Child:
            break;
        }
        if (ready) {
            // Dropped before resuming, which frees its captures; clearing it afterwards would wipe
            // the predicate of the routine's next wait.
            s->predicate = nullptr;
            Resume(s);
        }
    }
    --routineWalkDepth_;
    if (routineWalkDepth_ == 0) CompactRoutines();
}

}  // namespace engine
