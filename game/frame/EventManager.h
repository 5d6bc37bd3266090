#pragma once
// The level scene's typed event bus. Listeners of a record type T are kept in registration
// order; a raise calls each one synchronously and allocates nothing.
//
// Changes during a raise: a listener registered while T is being raised is first called on the
// next raise; one unregistered (or destroyed) is skipped for the rest of the walk at once. The
// list is compacted when the outermost raise of T ends.

#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace Vorrendal {

class EventManager;

class IBaseEventListener {
public:
    virtual ~IBaseEventListener();  // leaves every list, so no list ever holds a dead listener

protected:
    IBaseEventListener() = default;
    IBaseEventListener(const IBaseEventListener&) = default;
    IBaseEventListener& operator=(const IBaseEventListener&) = default;
};

template <class T> class IEventListener : public IBaseEventListener {
public:
    virtual void HandleEvent(T evt) = 0;
};

class EventManager {
public:
    EventManager() = delete;

    template <class T> static void RegisterListener(IEventListener<T>* listener) {
        List*& list = ListOf<T>();
        if (!list) list = &RegisteredListeners()[std::type_index(typeid(T))];
        list->entries.push_back(Entry{static_cast<IBaseEventListener*>(listener), false});
    }

    template <class T> static void UnregisterListener(IEventListener<T>* listener) {
        if (List* list = ListOf<T>()) RemoveFirst(*list, static_cast<IBaseEventListener*>(listener));
    }

    // An exception from a listener leaves the raise (the listeners after it are not called)
    // and reaches the raiser; the bus stays consistent.
    template <class T> static void RaiseEvent(T evt) {
        List* found = ListOf<T>();
        if (!found) return;
        List& list = *found;
        RaiseScope scope(list);
        const size_t count = list.entries.size();
        for (size_t i = 0; i < count; ++i) {
            const Entry entry = list.entries[i];
            if (entry.removed) continue;
            if (!entry.listener) {
                engine::Log::Error("Event listener is null please check code and remove");
                continue;
            }
            static_cast<IEventListener<T>*>(entry.listener)->HandleEvent(evt);
        }
    }

    // Live listeners of T (null entries included).
    template <class T> static size_t ListenerCount() {
        const List* list = ListOf<T>();
        if (!list) return 0;
        size_t n = 0;
        for (const Entry& e : list->entries)
            if (!e.removed) ++n;
        return n;
    }
    template <class T> static bool HasList() { return ListOf<T>() != nullptr; }

private:
    friend class IBaseEventListener;

    struct Entry {
        IBaseEventListener* listener;
        bool removed;
    };
    struct List {
        std::vector<Entry> entries;
        int raiseDepth = 0;
        bool hasRemoved = false;
    };
    struct RaiseScope {
        explicit RaiseScope(List& l) : list(l) { ++list.raiseDepth; }
        ~RaiseScope();
        List& list;
    };

    static std::unordered_map<std::type_index, List>& RegisteredListeners();
    // T's list, found once: lists are made by the first registration and never erased, and the
    // map's nodes stay put, so a raise costs no hashing (thousands of raises in one big fall).
    template <class T> static List*& ListOf() {
        static List* list = nullptr;
        return list;
    }
    static void RemoveFirst(List& list, IBaseEventListener* listener);
    static void Forget(IBaseEventListener* listener);
};

}  // namespace Vorrendal
