/*
 * Hands out names from one process-wide free list, the last released first, and counts up a new
 * "ui/runtime/" name when that list is empty.
 */
#include "engine/ui/detail/RuntimeSprites.h"

#include <vector>

#include "engine/render/Sprites.h"

namespace engine::ui::detail {

namespace {

struct Names {
    std::vector<std::string> free;
    uint64_t next = 0;
};

// Never destroyed, like the sprite registry: texts destroyed during static teardown come here.
Names& N() {
    static Names& names = *new Names;
    return names;
}

}  // namespace

std::string AcquireRuntimeSprite() {
    Names& n = N();
    if (!n.free.empty()) {
        std::string name = std::move(n.free.back());
        n.free.pop_back();
        return name;
    }
    std::string name = "ui/runtime/";
    name += std::to_string(n.next++);
    return name;
}

void ReleaseRuntimeSprite(std::string name, bool painted) {
    if (name.empty()) return;
    if (painted) Sprites::SetImage(name, engine::Image());
    // Release a name once only: listed twice, it would go to two holders that paint over each
    // other.
    N().free.push_back(std::move(name));
}

}  // namespace engine::ui::detail
