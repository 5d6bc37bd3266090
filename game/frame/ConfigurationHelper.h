#pragma once
// The service that hands out the designers' configuration and the gem wallet.

#include <vector>

#include "game/economy/CurrencySystem.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/IAPItem.h"
#include "game/frame/Singleton.h"

namespace Vorrendal {

class ConfigurationHelper : public Singleton<ConfigurationHelper> {
public:
    static constexpr const char* kTemplatePath = "Services/ConfigurationHelper";

    // Every helper shares the one shipped record and the one wallet, so a helper made on demand
    // works as well as the one from the template.
    const GameConfiguration* gameConfiguration = &GameConfiguration::Shipped();
    CurrencySystem* currencySystem = &SharedWallet();

    int getInitialGemsAmount() const { return gameConfiguration->InitialGemsAmount; }
    int getMaxLives() const { return gameConfiguration->MaxLives; }
    const std::vector<IAPItem>& getIapItems() const { return gameConfiguration->IapItems; }
    // Credits one watched rewarded video.
    void creditAdReward();

    // Read defaults of the stored lives and gems; they use the record directly while the game is
    // quitting and the service is gone.
    static int MaxLivesOrDefault();
    static int InitialGemsOrDefault();

    static CurrencySystem& SharedWallet();
};

}  // namespace Vorrendal
