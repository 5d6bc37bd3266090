/*
 * Builds the spider web object from the shared overlay body and registers its builder under a
 * template name, so that a web can be created by asking for that name.
 */
#include "game/board/BlockerSpiderWeb.h"

#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

namespace {
engine::GameObject* BuildSpiderWeb() {
    engine::GameObject* root = BubbleTemplate::BuildBody("BlockerBubble_SpiderWeb", "blocker/SpiderWeb",
                                                         BubbleTemplate::Body::Overlay);
    // Drawn over the bubble it may sit on.
    root->GetChild(0)->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(BubbleTemplate::kOverlayOrder);
    // The class adds nothing of its own to BlockerBubble, so Type is what tells code holding the
    // base class that this is a web.
    root->AddComponent<BlockerSpiderWeb>()->Type = BlockerBubbleType::SpiderWeb;
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Blocker/SpiderWeb", BuildSpiderWeb);

}  // namespace Vorrendal
