#include "game/play/Chef.h"

namespace Vorrendal {

void Chef::PlayShotReactionAnimation() {
    played.push_back(reactionAnimation.empty() ? badShot : reactionAnimation);
    reactionAnimation.clear();
}

}  // namespace Vorrendal
