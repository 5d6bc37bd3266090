#pragma once
// The gem wallet. One shared instance, reached through ConfigurationHelper::currencySystem.

#include "engine/core/Notice.h"

namespace Vorrendal {

class CurrencySystem {
public:
    engine::Notice<> onGemsAmountUpdated;

    // Adds to the stored balance and queues the server save; the balance stops at the int range.
    // A negative amount is refused with a warning.
    void addGems(int amount);
    // Takes from the stored balance, never below 0; callers check the price first. A negative
    // amount is refused with a warning.
    void spendGems(int amount);

    engine::NoticeToken Subscribe(std::function<void()> handler) { return onGemsAmountUpdated.Add(std::move(handler)); }
    void Unsubscribe(engine::NoticeToken token) { onGemsAmountUpdated.Remove(token); }
    template <class C> void Subscribe(C* object, void (C::*method)()) { onGemsAmountUpdated.Add(object, method); }
    template <class C> void Unsubscribe(C* object, void (C::*method)()) { onGemsAmountUpdated.Remove(object, method); }
};

}  // namespace Vorrendal
