#pragma once
// A special bubble placed by the level content. It goes off when a shot touches it or an
// explosion reaches it; each kind only answers which bubbles it takes.

#include <string>
#include <vector>

#include "game/board/BoardEnums.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleTemplate.h"

namespace Vorrendal {

class Level;

class SpecialBubble : public Bubble {
public:
    static constexpr BubbleFamily kFamily = BubbleFamily::Special;
    SpecialBubble() : Bubble(kFamily) {}

    SpecialBubbleType Type = SpecialBubbleType::Bomb;  // set by the kind's template
    bool isResolved = false;

    void ShowExplosionFx(FxPool* fxPool) override;
    // Marks the special resolved and returns the bubbles it takes.
    virtual std::vector<Bubble*> Resolve(Level& level, Bubble* shotBubble) = 0;

protected:
    void OnActivated() override;
};

// The body of a special's template, carrying the kind with its type; parts are added after.
template <class Kind> Kind* BuildSpecialTemplate(SpecialBubbleType type) {
    const std::string name(ToString(type));
    Kind* kind = BubbleTemplate::Build<Kind>("SpecialBubble_" + name, "special/" + name);
    kind->Type = type;
    return kind;
}

}  // namespace Vorrendal
