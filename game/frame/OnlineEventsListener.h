#pragma once
// Base of every screen and popup: from its start to its destruction its twelve handlers are bound
// to their online lists, so an override in any subclass is called. The bindings hold the object
// weakly, so a destroyed listener is never called even when a subclass skips the base's
// OnDestroyed. A subclass with its own OnStarted calls this one, or nothing is bound.

#include "engine/core/Component.h"
#include "engine/json/Json.h"

namespace Vorrendal {

class OnlineEventsListener : public engine::Component {
public:
    virtual void ESocketConnected(const engine::MaybeJson& data);
    virtual void ESocketDisconnected(const engine::MaybeJson& data);
    virtual void ESaveDataUpdated(const engine::MaybeJson& data);
    virtual void EFacebookSDKLogin(const engine::MaybeJson& data);
    virtual void EFacebookFriendsFetch(const engine::MaybeJson& data);
    virtual void EFacebookRequestsFetch(const engine::MaybeJson& data);
    virtual void EFacebookSDKLogout(const engine::MaybeJson& data);
    // Bound to OnlineEvents::EServerGuestCreated.
    virtual void EServerGuestLogin(const engine::MaybeJson& data);
    virtual void EServerFacebookLogin(const engine::MaybeJson& data);
    virtual void EServerUserRequestsReceived(const engine::MaybeJson& data);
    virtual void EServerLifeAccepted(const engine::MaybeJson& data);
    virtual void EServerGetHighscores(const engine::MaybeJson& data);

protected:
    void OnStarted() override;
    void OnDestroyed() override;
};

}  // namespace Vorrendal
