#pragma once
// The one-shot tutorial of the first chapter chest.

namespace Vorrendal {

class PPTutorialSave {
public:
    static void setFirstChestRewardTutorial();  // the first chest was claimed
    static bool getFirstChestRewardTutorial();  // still due
};

}  // namespace Vorrendal
