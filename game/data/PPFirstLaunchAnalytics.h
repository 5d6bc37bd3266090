#pragma once
// First-session analytics flags: each event is sent once, then its flag is set. Each flag is
// stored under "FirstLaunch" followed by its name.

namespace Vorrendal {

class PPFirstLaunchAnalytics {
public:
    static constexpr const char* prefKey = "FirstLaunch";

    static bool PlayPressed();
    static void PlayPressed(bool value);
    static bool LevelPopuped();
    static void LevelPopuped(bool value);
    static bool LevelButtonPressed();
    static void LevelButtonPressed(bool value);
    static bool LoadedToLevel1();
    static void LoadedToLevel1(bool value);
    static bool ObjectiveShown();
    static void ObjectiveShown(bool value);
    static bool TutorialShown();
    static void TutorialShown(bool value);
    static bool TutorialDismissed();
    static void TutorialDismissed(bool value);
    static bool PrivacyPolicyAccepted();
    static void PrivacyPolicyAccepted(bool value);
    static bool PlayLoginShown();
    static void PlayLoginShown(bool value);
};

}  // namespace Vorrendal
