#include "game/board/SBDirectionalLineBlast.h"

#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace Vorrendal {

void SBDirectionalLineBlast::OnActivated() {
    SpecialBubble::OnActivated();
    if (engine::GameObject* arrow = GOArrow.Get()) arrow->SetActive(true);
    if (engine::GameObject* plane = GOPlane.Get()) plane->SetActive(false);
}

std::vector<Bubble*> SBDirectionalLineBlast::Resolve(Level& /*level*/, Bubble* /*shotBubble*/) {
    return ResolveAlone();
}

namespace {
engine::GameObject* BuildLineBlast() {
    auto* blast = BuildSpecialTemplate<SBDirectionalLineBlast>(SpecialBubbleType::DirectionalLineBlast);
    engine::GameObject* root = blast->GetGameObject();
    engine::World& world = engine::World::Current();
    blast->GOArrow = world.CreateObject("Arrow", root);
    engine::GameObject* plane = world.CreateObject("Plane", root);
    plane->SetActive(false);
    blast->GOPlane = plane;
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/DirectionalLineBlast", BuildLineBlast);

}  // namespace Vorrendal
