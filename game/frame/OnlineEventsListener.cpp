/*
 * Connects a listener to the online lists through one table that pairs each list with a member
 * function. Starting walks the table and adds this object under each pair; destruction walks the
 * same table to remove them, so the two cannot drift apart. The handlers here do nothing, which
 * lets a subclass override just the ones it needs.
 */
#include "game/frame/OnlineEventsListener.h"

#include <array>

#include "game/frame/OnlineEvents.h"

namespace Vorrendal {

namespace {

using Handler = void (OnlineEventsListener::*)(const engine::MaybeJson&);

// The list is a static member of OnlineEvents, so a row can keep a plain pointer to it.
struct Binding {
    JSONEvent* list;
    Handler handler;
};

// Through virtual member pointers, so the most derived override is the one called.
const std::array<Binding, 12>& Bindings() {
    // Built on the first call and shared by all listeners. A new row needs a larger size here and
    // in the return type; a size larger than the rows would leave null lists for OnStarted to
    // dereference.
    static const std::array<Binding, 12> bindings{{
        {&OnlineEvents::ESocketConnected, &OnlineEventsListener::ESocketConnected},
        {&OnlineEvents::ESocketDisconnected, &OnlineEventsListener::ESocketDisconnected},
        {&OnlineEvents::ESaveDataUpdated, &OnlineEventsListener::ESaveDataUpdated},
        {&OnlineEvents::EFacebookSDKLogin, &OnlineEventsListener::EFacebookSDKLogin},
        {&OnlineEvents::EFacebookFriendsFetch, &OnlineEventsListener::EFacebookFriendsFetch},
        {&OnlineEvents::EFacebookRequestsFetch, &OnlineEventsListener::EFacebookRequestsFetch},
        {&OnlineEvents::EFacebookSDKLogout, &OnlineEventsListener::EFacebookSDKLogout},
        {&OnlineEvents::EServerGuestCreated, &OnlineEventsListener::EServerGuestLogin},
        {&OnlineEvents::EServerFacebookLogin, &OnlineEventsListener::EServerFacebookLogin},
        {&OnlineEvents::EServerUserRequestsReceived, &OnlineEventsListener::EServerUserRequestsReceived},
        {&OnlineEvents::EServerLifeAccepted, &OnlineEventsListener::EServerLifeAccepted},
        {&OnlineEvents::EServerGetHighscores, &OnlineEventsListener::EServerGetHighscores},
    }};
    return bindings;
}

}  // namespace

// The value may be absent, so an override checks for one before reading it.
void OnlineEventsListener::ESocketConnected(const engine::MaybeJson&) {}
void OnlineEventsListener::ESocketDisconnected(const engine::MaybeJson&) {}
void OnlineEventsListener::ESaveDataUpdated(const engine::MaybeJson&) {}
void OnlineEventsListener::EFacebookSDKLogin(const engine::MaybeJson&) {}
void OnlineEventsListener::EFacebookFriendsFetch(const engine::MaybeJson&) {}
void OnlineEventsListener::EFacebookRequestsFetch(const engine::MaybeJson&) {}
void OnlineEventsListener::EFacebookSDKLogout(const engine::MaybeJson&) {}
void OnlineEventsListener::EServerGuestLogin(const engine::MaybeJson&) {}
void OnlineEventsListener::EServerFacebookLogin(const engine::MaybeJson&) {}
void OnlineEventsListener::EServerUserRequestsReceived(const engine::MaybeJson&) {}
void OnlineEventsListener::EServerLifeAccepted(const engine::MaybeJson&) {}
void OnlineEventsListener::EServerGetHighscores(const engine::MaybeJson&) {}

// Binding waits for the start, so what a list raises between creation and start does not reach
// this object.
void OnlineEventsListener::OnStarted() {
    for (const Binding& b : Bindings()) b.list->Add(this, b.handler);
}

void OnlineEventsListener::OnDestroyed() {
    // An object destroyed before its first frame bound nothing; removing finds nothing then.
    for (const Binding& b : Bindings()) b.list->Remove(this, b.handler);
}

}  // namespace Vorrendal
