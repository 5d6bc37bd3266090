/*
 * Builds the no-lives dialog with the shared message layout and registers that builder under the
 * popup's template path.
 */
#include "game/economy/BuyLivesPopup.h"

#include "engine/core/Templates.h"

namespace Vorrendal {

namespace {
engine::GameObject* BuildBuyLivesPopup() { return PlaceholderPopup::BuildMessagePopup<BuyLivesPopup>("BuyLivesPopup"); }
ENGINE_REGISTER_TEMPLATE(BuyLivesPopup::kTemplatePath, BuildBuyLivesPopup);
}  // namespace

}  // namespace Vorrendal
