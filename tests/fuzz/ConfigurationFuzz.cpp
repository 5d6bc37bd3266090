// The configuration reader on any bytes: it never crashes, and whatever the file says, the record
// it gives keeps play and the wallet working.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/frame/GameConfiguration.h"
#include "tests/fuzz/FuzzSupport.h"

// Hands each input, whole and unparsed, to the configuration reader and holds the record it
// returns to lower limits. No input is skipped, so the limits must also stand for a text that is
// not JSON at all. The first broken one traps, and the fuzzer keeps the input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Expect;
    // The length goes with the bytes, so a zero byte in the middle does not cut the text short.
    const Vorrendal::GameConfiguration c = Vorrendal::GameConfiguration::FromJsonText(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    Expect(c.MaxLives >= 1, "there are lives to have");
    Expect(c.TimeToNextLife >= 1, "a life takes time to come back");
    Expect(c.ContinueGameAmount >= 1, "a continue gives something");
    // Zero passes here, unlike the three fields above, which must be at least 1.
    for (const int price : {c.LivesRefillCost, c.ContinueGameCost, c.ColorBombBoosterPrice, c.RainbowBubbleBoosterPrice,
                            c.HorizontalBombBoosterPrice, c.TapAndBlastBoosterPrice, c.BeamBoosterPrice,
                            c.HookBoosterPrice, c.InitialGemsAmount, c.AdRewardGemsAmount, c.DefaultBubbleScore,
                            c.ScoreDroppedBubble, c.ScoreDroppedSpecialBubble, c.ScoreIGBBubble,
                            c.ScoreChargedShotBubble})
        Expect(price >= 0, "no price, reward or score is negative");
    for (const Vorrendal::IAPItem& item : c.IapItems)
        Expect(item.gemsAmount >= 0 && item.colorBombAmount >= 0 && item.hookBoosterAmount >= 0,
               "a product gives no negative amount");
    return 0;
}
