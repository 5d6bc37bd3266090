/*
 * Builds the game's tuning record from JSON text laid over a set of built-in values. FromJsonText
 * first turns away a text that is unusable as a whole, then lets the fields it names replace the
 * built-in ones, and last puts back values that are too low. The small visitor structs do the work
 * for each field: JsonFields calls them with the field's name and a reference to it. Shipped keeps
 * one finished record per resources folder behind a mutex, and BuiltIn is what the failing paths
 * fall back on.
 */
#include "game/frame/GameConfiguration.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/json/FieldSerializer.h"

namespace Vorrendal {

namespace {

constexpr const char* kResource = "GameConfiguration.json";

// The least value that keeps play and the wallet working: a cap of no lives never refills, an
// interval of 0 gives lives for nothing, a negative price pays the player, a continue of nothing
// takes gems for nothing. Other fields (tutorial levels, the unread multiplier) take any value.
constexpr std::array<std::pair<std::string_view, int32_t>, 30> kLeast = {{
    {"DefaultBubbleScore", 0},
    {"ScoreDroppedBubble", 0},
    {"ScoreDroppedSpecialBubble", 0},
    {"ScoreIGBBubble", 0},
    {"ScoreChargedShotBubble", 0},
    {"MaxLives", 1},
    {"TimeToNextLife", 1},
    {"LivesRefillCost", 0},
    {"InitialGemsAmount", 0},
    {"AdRewardGemsAmount", 0},
    {"ColorBombBoosterAmount", 0},
    {"ColorBombBoosterPrice", 0},
    {"RainbowBubbleBoosterAmount", 0},
    {"RainbowBubbleBoosterPrice", 0},
    {"HorizontalBombBoosterAmount", 0},
    {"HorizontalBombBoosterPrice", 0},
    {"TapAndBlastBoosterAmount", 0},
    {"TapAndBlastBoosterPrice", 0},
    {"BeamBoosterAmount", 0},
    {"BeamBoosterPrice", 0},
    {"HookBoosterAmount", 0},
    {"HookBoosterPrice", 0},
    {"ExtraBubblesBoosterAmount", 0},
    {"ExtraBubblesBoosterPrice", 0},
    {"SuperSwapBoosterAmount", 0},
    {"SuperSwapBoosterPrice", 0},
    {"ChargeFillBoosterAmount", 0},
    {"ChargeFillBoosterPrice", 0},
    {"ContinueGameAmount", 1},
    {"ContinueGameCost", 0},
}};

// Null means the field has no lower limit, so the caller leaves it alone. The loop binds by
// reference, so the returned address points into the static table and stays valid after the
// return; a copied pair would leave it dangling.
const int32_t* LeastFor(std::string_view name) {
    for (const auto& [field, least] : kLeast)
        if (field == name) return &least;
    return nullptr;
}

// Counts the members of the file that name a field of the record.
struct KnownFields {
    const engine::Json& object;
    int count = 0;
    // Ignores the field's value and looks only for its name, so a right name with a wrong value
    // still counts. FromJsonText uses the total just to tell zero from more.
    template <class T> void operator()(std::string_view name, T&) {
        if (engine::Find(object, name)) ++count;
    }
};

// The built-in value of one int field.
struct BuiltInValue {
    std::string_view wanted;
    int32_t value = 0;
    template <class T> void operator()(std::string_view name, const T& field) {
        // The type test must happen at compile time, because assigning the vector field to value
        // would not compile.
        if constexpr (std::is_same_v<T, int32_t>)
            if (name == wanted) value = field;
    }
};

// Puts each value below its least back to the built-in one (a store product's: to 0), with a warning.
struct RangeCheck {
    const std::string& source;
    std::vector<std::string>& problems;

    template <class T> void operator()(std::string_view name, T& field) {
        if constexpr (std::is_same_v<T, int32_t>) {
            const int32_t* least = LeastFor(name);
            // A value equal to its least passes: a MaxLives of 1 stays, while a MaxLives of 0 goes
            // on and becomes the built-in 5.
            if (!least || field >= *least) return;
            BuiltInValue builtIn{name};
            // Walks the built-in record with a second visitor to find the value by name; this
            // happens only for a rejected field.
            GameConfiguration::JsonFields(GameConfiguration::BuiltIn(), builtIn);
            // The warning has to come before the assignment, since it quotes the rejected value.
            Warn(std::string(name) + " is " + std::to_string(field) + ", needs at least " + std::to_string(*least) +
                 "; using " + std::to_string(builtIn.value));
            field = builtIn.value;
        } else if constexpr (std::is_same_v<T, std::vector<IAPItem>>) {
            // The index goes into the message, so a hookBoosterAmount of -1 in the third product
            // reads "IapItems[2].hookBoosterAmount is -1, needs at least 0; using 0".
            for (size_t i = 0; i < field.size(); ++i)
                CheckItem(field[i], std::string(name) + "[" + std::to_string(i) + "]");
        }
    }

    // A store product's gems and boosters are rewards.
    void CheckItem(IAPItem& item, const std::string& at) {
        // The pairs hold pointers to the item's own members, so writing through a copied pair
        // still changes the item. A new reward member needs a pair here to be checked.
        for (auto [name, amount] : {std::pair{"gemsAmount", &item.gemsAmount},
                                    std::pair{"colorBombAmount", &item.colorBombAmount},
                                    std::pair{"rainbowBombAmount", &item.rainbowBombAmount},
                                    std::pair{"horizontalBlastAmount", &item.horizontalBlastAmount},
                                    std::pair{"tapAndBlastAmount", &item.tapAndBlastAmount},
                                    std::pair{"beamBoosterAmount", &item.beamBoosterAmount},
                                    std::pair{"hookBoosterAmount", &item.hookBoosterAmount}}) {
            if (*amount >= 0) continue;
            Warn(at + "." + name + " is " + std::to_string(*amount) + ", needs at least 0; using 0");
            *amount = 0;
        }
    }

    void Warn(const std::string& what) {
        engine::Log::Warning("Game configuration " + source + ": " + what);
        // In FromJsonText this list is its local found, so range warnings follow the type problems
        // in one list.
        problems.push_back(what);
    }
};

// Sets the fields explicitly because a plain GameConfiguration is not playable: its member
// initialisers give a MaxLives and a TimeToNextLife of 0, both below their least. Each value here
// must itself meet kLeast, because RangeCheck writes it back without checking it again.
GameConfiguration MakeBuiltIn() {
    GameConfiguration c;
    c.DefaultBubbleScore = 10;
    c.DefaultBubbleMultiplier = 1;
    c.ScoreDroppedBubble = 50;
    c.ScoreDroppedSpecialBubble = 100;
    c.ScoreIGBBubble = 500;
    c.ScoreChargedShotBubble = 250;
    // These values are matched by position, so their order must follow the one IAPItem takes them
    // in.
    c.IapItems = {
        {"gems_pack_small", false, 100, false, 0, 0, 0, 0, 0, 0},
        {"gems_pack_medium", false, 550, false, 0, 0, 0, 0, 0, 0},
        {"gems_pack_large", false, 1200, false, 0, 0, 0, 0, 0, 0},
        {"special_pack", false, 500, true, 2, 2, 2, 2, 2, 2},
        {"qarnpiggybank01", true, 0, false, 0, 0, 0, 0, 0, 0},
    };
    c.MaxLives = 5;
    c.TimeToNextLife = 1800;
    c.LivesRefillCost = 90;
    c.InitialGemsAmount = 150;
    c.AdRewardGemsAmount = 20;
    c.ColorBombBoosterAmount = 3;
    c.ColorBombBoosterPrice = 90;
    c.RainbowBubbleBoosterAmount = 3;
    c.RainbowBubbleBoosterPrice = 60;
    c.HorizontalBombBoosterAmount = 3;
    c.HorizontalBombBoosterPrice = 75;
    c.TapAndBlastBoosterAmount = 3;
    c.TapAndBlastBoosterPrice = 75;
    c.BeamBoosterAmount = 3;
    c.BeamBoosterPrice = 120;
    c.HookBoosterAmount = 3;
    c.HookBoosterPrice = 90;
    c.ExtraBubblesBoosterAmount = 3;
    c.ExtraBubblesBoosterPrice = 45;
    c.SuperSwapBoosterAmount = 3;
    c.SuperSwapBoosterPrice = 60;
    c.ChargeFillBoosterAmount = 3;
    c.ChargeFillBoosterPrice = 60;
    c.ContinueGameAmount = 5;
    c.ContinueGameCost = 60;
    c.tutorialShootLevel = 1;
    c.tutorialSwapBubble = 2;
    c.tutorialChargedShoot = 8;
    c.tutorialChargedFill = 9;
    c.tutorialBird = 6;
    c.tutorialIGBColorBomb = 11;
    c.tutorialIGBRainbowBubble = 19;
    c.tutorialIGBHorizontalBomb = 26;
    c.tutorialIGBTapAndBlast = 33;
    c.tutorialIGBBeam = 39;
    c.tutorialIGBHook = 47;
    c.tutorialSBColorBomb = 43;
    c.tutorialSBDirectionalBlast = 28;
    c.tutorialSBHorizontalBomb = 12;
    c.tutorialSBTintBomb = 22;
    c.tutorialSBSmallBomb = 5;
    c.tutorialSBFirecrackers = 36;
    c.tutorialBlockerWeb = 14;
    c.tutorialBlockerFlying = 31;
    c.tutorialBlockerChameleon = 24;
    c.tutorialBlockerStone = 7;
    c.tutorialPGBExtraBubbles = 10;
    c.tutorialPGBSuperSwap = 15;
    c.tutorialPGBChargeFill = 20;
    c.tutorialTimer = 17;
    return c;
}

}  // namespace

const GameConfiguration& GameConfiguration::BuiltIn() {
    // Made on the first call; other threads calling at that moment wait for it, so no mutex is
    // needed here.
    static const GameConfiguration builtIn = MakeBuiltIn();
    return builtIn;
}

GameConfiguration GameConfiguration::FromJsonText(const std::string& text, const std::string& source,
                                                  std::vector<std::string>* problems) {
    std::vector<std::string> found;
    // Gives back a copy of the built-in record, since a lambda with no stated return type drops
    // the reference. It may empty found, so the caller must return at once.
    const auto unusable = [&](const std::string& why) {
        engine::Log::Error("Game configuration " + source + " cannot be used (" + why + "); using the built-in values");
        found.push_back(why);
        if (problems) *problems = std::move(found);
        return BuiltIn();
    };
    const engine::ParseResult parsed = engine::ParseJson(text);
    // The checks below read parsed.value, so a failed parse has to leave first.
    if (!parsed.Ok()) return unusable("malformed JSON: " + parsed.error);
    if (!parsed.value->is_object()) return unusable("it holds no object");
    if (parsed.duplicateKeyCount > 0) return unusable("the key " + parsed.duplicateKeys.front() + " appears twice");
    // Starting from a copy means a field the text leaves out keeps its built-in value:
    // {"MaxLives": 7} changes the lives cap and nothing else.
    GameConfiguration config = BuiltIn();
    KnownFields known{*parsed.value};
    JsonFields(config, known);
    // An empty object, or one with only misspelt names, ends here instead of passing as a good
    // file that changes nothing.
    if (known.count == 0) return unusable("no field this game knows");

    // A value of the wrong type keeps its built-in value.
    for (const std::string& p : engine::FieldsFromJson(*parsed.value, config)) {
        engine::Log::Warning("Game configuration " + source + ": " + p + "; using the built-in value");
        found.push_back(p);
    }
    // Runs after the fields are read, so it judges the text's values: a TimeToNextLife of 0 goes
    // back to 1800, while a LivesRefillCost of 0 stays.
    RangeCheck range{source, found};
    JsonFields(config, range);
    // Replaces the caller's list rather than adding to it, so a text without problems leaves it
    // empty. The move must wait until range, which writes to found, is done.
    if (problems) *problems = std::move(found);
    return config;
}

const GameConfiguration& GameConfiguration::Shipped() {
    // One record per resources folder, each read once and kept for the rest of the process, so a
    // reference handed out earlier stays good when the folder changes (a test's own content).
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<const GameConfiguration>> byFolder;
    // Held through the file read, so threads that ask at the same time wait for one read instead
    // of each doing their own.
    std::lock_guard lock(mutex);
    // A folder not seen before gets a null entry here, and null means it still has to be read.
    std::unique_ptr<const GameConfiguration>& shipped = byFolder[engine::Resources::Folder()];
    if (!shipped) {
        const engine::ResourceText file = engine::Resources::ReadText(kResource);
        if (!file) {
            engine::Log::Error("Game configuration couldn't be read (" + file.error + "); using the built-in values");
            // The fallback is stored too, so a failed read is logged once per folder and not tried
            // again.
            shipped = std::make_unique<const GameConfiguration>(BuiltIn());
        } else {
            shipped = std::make_unique<const GameConfiguration>(FromJsonText(*file.text, kResource));
        }
    }
    // The reference is used after the lock is gone; that works because a record is const and its
    // entry is never erased or replaced once set.
    return *shipped;
}

}  // namespace Vorrendal
