// The colour bubbles and the aim ghost (bubble/...).

#include <string>

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

void RegisterBubbles(ArtCatalogue& art) {
    // The aim ghost: a light, see-through disc with a solid rim, tinted with the colour in play.
    art.Add("bubble/Ghost",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            Circle(image, m, kBubbleSize * 0.45f, {1, 1, 1, 0.6f});
            Ring(image, m, kBubbleSize * 0.45f, 8, kWhite);
            return image;
        },
        {});
    for (const NamedColor& c : kBubbleColors)
        art.Add(std::string("bubble/") + c.name, [col = c.color] { return Sphere(col); }, {});
}

}  // namespace Vorrendal::Art
