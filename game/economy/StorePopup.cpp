/*
 * Builds the not-enough-gems dialog with the shared message layout and registers that builder
 * under its template path.
 */
#include "game/economy/StorePopup.h"

#include "engine/core/Templates.h"

namespace Vorrendal {

namespace {
engine::GameObject* BuildStorePopup() { return PlaceholderPopup::BuildMessagePopup<StorePopup>("StorePopup"); }
ENGINE_REGISTER_TEMPLATE(StorePopup::kTemplatePath, BuildStorePopup);
}  // namespace

}  // namespace Vorrendal
