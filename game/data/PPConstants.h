/*
 * Holds the key texts in one place, so the getter and setter of a value cannot drift apart. The PP
 * classes pass a fixed key straight to the store, while a prefix first goes through prefs::Key
 * with a level number, a chapter number or a booster name. Saved data is filed under these texts:
 * changing one leaves existing values unreachable, and the getters fall back to their defaults.
 */
#pragma once
// The stored keys of the player's data. Keys ending in a number or a booster name take it as a
// suffix ("level_stars_" + 12, "igb_count_" + "ColorBomb").

namespace Vorrendal {

struct PPConstants {
    static constexpr const char* saveDataInitializationStatus = "save_data_initialization_status";
    static constexpr const char* PGBExtraBubblesStateInt = "pgb_extra_bubbles_state";
    static constexpr const char* PGBSuperSwapStateInt = "pgb_super_swap_state";
    static constexpr const char* PGBChargeFillStateInt = "pgb_charge_fill_state";
    // PPLevelData writes 1 here once a level has been attempted; a missing entry or another value
    // reads as a first attempt.
    static constexpr const char* levelAttemptBool = "level_attempt_status_";
    static constexpr const char* levelGoldenPinBool = "level_golden_pin_status_";
    static constexpr const char* fbFriendIDs = "fb_friends_ids";
    static constexpr const char* levelHighScoreData = "level_highscore_";
    static constexpr const char* lastPlayedLevel = "last_played_level";
    static constexpr const char* unlockedNextLevel = "unlocked_next_level";
    static constexpr const char* lastLevelStarAnimation = "last_level_star_animation";
    static constexpr const char* lastLevelFailed = "last_level_failed";
    static constexpr const char* nextLevel = "next_level";
    static constexpr const char* levelStars = "level_stars_";
    // The suffix comes from ToString of the booster enum, so renaming a booster there moves its
    // stored stock just as editing this text would.
    static constexpr const char* IGBCount = "igb_count_";
    static constexpr const char* IGBLockStatus = "igb_lock_status_";
    static constexpr const char* PGBCount = "pgb_count_";
    static constexpr const char* PGBLockStatus = "pgb_lock_status_";
    static constexpr const char* comingSoonPopupStatus = "coming_soon_popup_status";
    // With nothing stored, PPLivesData reads the configured maximum instead of 0.
    static constexpr const char* livesCount = "num_lives";
    static constexpr const char* nextLifeTime = "next_life_time";
    static constexpr const char* amountGoldCoins = "num_gold_coins";
    static constexpr const char* amountAdCoins = "num_ad_coins";
    static constexpr const char* amountGems = "num_gems";
    static constexpr const char* firstExpenditureTrackingState = "first_expenditure_tracking_state";
    static constexpr const char* statusSocialLogin = "login_status";
    static constexpr const char* guestID = "guest_id";
    static constexpr const char* fbID = "fb_id";
    static constexpr const char* fbName = "fb_name";
    static constexpr const char* googleID = "google_id";
    static constexpr const char* timeFBImage = "time_fb_image_";
    static constexpr const char* deviceID = "device_id";
    static constexpr const char* chapterCount = "chapter_count";
    // PPChapterData::GetDownloadedChapterCount does not read this entry; it counts the per-chapter
    // flags under the next key.
    static constexpr const char* downloadedChapterCount = "downloaded_chapter_count";
    static constexpr const char* chapterDownloadStatus = "chapter_download_status_number_";
    static constexpr const char* amountPiggycoins = "num_piggy_coins";
    static constexpr const char* popupPiggyBankFullShown = "popup_piggy_bank_full_shown";
    // Written through prefs::SetStoredSeconds as a time in Unix seconds, unlike the coin and gem
    // balances, which are plain integers.
    static constexpr const char* piggy_timer_start_timestamp = "piggy_timer_start_timestamp";
    static constexpr const char* piggy_unlocked = "piggy_unlocked";
    // PPLevelData files its high scores here, so level 12 uses "level_score_12", and not under
    // levelHighScoreData.
    static constexpr const char* high_score = "level_score_";
    static constexpr const char* policy_accepted = "policy_accepted";
    static constexpr const char* claimedReward_FromChapter = "claimed_reward_from_chapter";
    // A member name of the server save, not a stored key.
    static constexpr const char* claimedRewardFromChapter = "claimedRewardFromChapter";
    static constexpr const char* localSessionStart = "session_started";
    static constexpr const char* lastSessionStartTime = "last_session_started_time";
    static constexpr const char* currencyConversion = "currency_conversion";
};

}  // namespace Vorrendal
