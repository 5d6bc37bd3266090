// What covers a bubble (cover/...): ice and cloud.

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

// Each painter returns a whole image of the bubble's size, so a cover needs no offset of its own
// to line up.
void RegisterCovers(ArtCatalogue& art) {
    art.Add("cover/Ice",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            // At 55% opacity what lies beneath shows through the ice; a radius of 0.49 of the size
            // keeps the disc just inside the canvas.
            Circle(image, m, kBubbleSize * 0.49f, {0.75f, 0.92f, 1.0f, 0.55f});
            Ring(image, m, kBubbleSize * 0.46f, 5, {0.9f, 0.98f, 1.0f, 0.9f});
            Line(image, m + Vec2{-30, -10}, m + Vec2{-10, -30}, 5, {1, 1, 1, 0.8f});
            return image;
        },
        {});
    art.Add("cover/Cloud",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            // Five discs of radius 28 overlap into one puffy outline that reaches 54 to either
            // side of the middle (26 + 28).
            for (Vec2 o : {Vec2{-26, 8}, Vec2{0, -10}, Vec2{26, 8}, Vec2{-10, 20}, Vec2{14, 22}})
                Circle(image, m + o, 28, {0.96f, 0.97f, 1.0f, 0.95f});
            return image;
        },
        {});
}

}  // namespace Vorrendal::Art
