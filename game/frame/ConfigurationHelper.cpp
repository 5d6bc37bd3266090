#include "game/frame/ConfigurationHelper.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace Vorrendal {

void ConfigurationHelper::creditAdReward() { currencySystem->addGems(gameConfiguration->AdRewardGemsAmount); }

// Asked while the game quits too (the save built at quit), so a helper shut down is not looked up.
int ConfigurationHelper::MaxLivesOrDefault() {
    if (ConfigurationHelper* helper = IsShuttingDown() ? nullptr : Instance()) return helper->getMaxLives();
    return GameConfiguration::Shipped().MaxLives;
}

int ConfigurationHelper::InitialGemsOrDefault() {
    if (ConfigurationHelper* helper = IsShuttingDown() ? nullptr : Instance()) return helper->getInitialGemsAmount();
    return GameConfiguration::Shipped().InitialGemsAmount;
}

CurrencySystem& ConfigurationHelper::SharedWallet() {
    static CurrencySystem wallet;
    return wallet;
}

namespace {
engine::GameObject* BuildConfigurationHelper() {
    engine::GameObject* root = engine::World::Current().CreateObject("ConfigurationHelper");
    root->AddComponent<ConfigurationHelper>();
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE(ConfigurationHelper::kTemplatePath, BuildConfigurationHelper);

}  // namespace Vorrendal
