// What a shot collects on the board (collectable/...): the recipe card, also in flight.

#include "game/art/ArtCatalogue.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtKit.h"

namespace Vorrendal::Art {

void RegisterCollectables(ArtCatalogue& art) {
    art.Add("collectable/Recipe",
        [] {
            Image image = Blank(kBubbleSize);
            const Vec2 m = Mid(kBubbleSize);
            RoundRect(image, m - Vec2{36, 46}, m + Vec2{36, 46}, 8, {0.98f, 0.94f, 0.82f});
            for (int i = 0; i < 4; ++i)
                Line(image, m + Vec2{-22, -26.0f + i * 17}, m + Vec2{22, -26.0f + i * 17}, 4, {0.55f, 0.4f, 0.3f});
            return image;
        },
        {});
    art.Alias("collectable/RecipeFlying", "collectable/Recipe");
}

}  // namespace Vorrendal::Art
