/*
 * Takes listeners off the event bus without disturbing a raise in progress. Outside a raise an
 * entry is erased at once; during one it is only marked, as erasing would shift the indexes being
 * walked. The outermost RaiseScope erases the marked entries, even when an exception ends the
 * raise.
 */
#include "game/frame/EventManager.h"

#include <algorithm>

namespace Vorrendal {

IBaseEventListener::~IBaseEventListener() { EventManager::Forget(this); }

std::unordered_map<std::type_index, EventManager::List>& EventManager::RegisteredListeners() {
    static std::unordered_map<std::type_index, List> listeners;
    return listeners;
}

EventManager::RaiseScope::~RaiseScope() {
    if (--list.raiseDepth == 0 && list.hasRemoved) {
        std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
        list.hasRemoved = false;
    }
}

// Removes one registration at most, so a listener registered twice still gets one call.
void EventManager::RemoveFirst(List& list, IBaseEventListener* listener) {
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        if (it->removed || it->listener != listener) continue;
        if (list.raiseDepth > 0) {
            it->removed = true;
            list.hasRemoved = true;
        } else {
            list.entries.erase(it);
        }
        return;
    }
}

// Clears every registration in every list, because the listener is being destroyed.
void EventManager::Forget(IBaseEventListener* listener) {
    for (auto& [type, list] : RegisteredListeners()) {
        if (list.raiseDepth > 0) {
            for (Entry& e : list.entries) {
                if (e.listener == listener && !e.removed) {
                    e.removed = true;
                    list.hasRemoved = true;
                }
            }
        } else {
            std::erase_if(list.entries, [listener](const Entry& e) { return e.listener == listener; });
        }
    }
}

}  // namespace Vorrendal
