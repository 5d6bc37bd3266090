#include "game/frame/ConfigurationHelper.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace Vorrendal {

void ConfigurationHelper::creditAdReward() { currencySystem->addGems(gameConfiguration->AdRewardGemsAmount); }

int ConfigurationHelper::MaxLivesOrDefault() {
    if (ConfigurationHelper* helper = Instance()) return helper->getMaxLives();
    return GameConfiguration::Shipped().MaxLives;
}

int ConfigurationHelper::InitialGemsOrDefault() {
    if (ConfigurationHelper* helper = Instance()) return helper->getInitialGemsAmount();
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
