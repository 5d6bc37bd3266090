/*
 * Turns the JSON of a server copy into one complete record, or into a fault text that rejects the
 * whole copy. Parse creates a CopyReader over its result and passes it through the section readers
 * in turn: coins, levels, boosters, lives, then the optional parts. The sections share that
 * reader, so a fault in one keeps the later ones from starting, while a warning lets the reading
 * go on. Values gather in a local copy that moves into the result only at the very end, so a
 * caller never receives a half-read record.
 */
#include "game/data/SDIUpdatedSaveData.h"

#include <algorithm>
#include <string_view>

#include "game/data/PPRewardData.h"
#include "game/map/ChapterManager.h"

namespace Vorrendal {

namespace {

using engine::Json;

// Paths grow from the outside in: Element(Member("data", "chapterReward"), 2) gives
// "data.chapterReward[2]", the form in which faults and warnings name a place.
std::string Member(const std::string& path, std::string_view name) { return path + "." + std::string(name); }
std::string Element(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// The reading of one copy: the first fault ends it.
class CopyReader {
public:
    // Holds a reference to the result, so the reader must not outlive the Parsed it was given.
    explicit CopyReader(SDIUpdatedSaveData::Parsed& out) : out_(out) {}

    bool Failed() const { return !out_.fault.empty(); }
    void Fault(const std::string& path, std::string_view what) {
        // Only the first fault is kept. Reads may go on for a while after it, as when both coin
        // members are missing: the text stays "data.goldCoins: missing".
        if (!Failed()) out_.fault = path + ": " + std::string(what);
    }
    void Warn(const std::string& path, std::string_view what) { out_.warnings.push_back(path + ": " + std::string(what)); }

    // A member that must be there; null, with the fault, when it is not.
    const Json* Required(const Json& object, std::string_view name, const std::string& path) {
        // Only absence is a fault here; the kind of the member is left to the caller to check.
        const Json* member = engine::Find(object, name);
        if (!member) Fault(Member(path, name), "missing");
        return member;
    }
    // A container that must be there and of its kind.
    const Json* RequiredObject(const Json& object, std::string_view name, const std::string& path) {
        const Json* member = Required(object, name, path);
        if (member && !member->is_object()) {
            Fault(Member(path, name), "expected an object");
            return nullptr;
        }
        return member;
    }
    // A required number; anything but a number reads 0, as the server reads it.
    int Number(const Json& object, std::string_view name, const std::string& path) {
        const Json* member = Required(object, name, path);
        // A missing member gives 0 as well, but that 0 reaches no caller of Parse, because the
        // fault has already rejected the copy.
        return member ? engine::GetInt(member, 0) : 0;
    }
    // An optional member: null when absent, null in the copy, or (with a warning) of another kind.
    enum class Kind { List, Number, Object };
    const Json* Optional(const Json& object, std::string_view name, const std::string& path, Kind kind) {
        const Json* member = engine::Find(object, name);
        // Absent and null are ordinary for an optional part and pass silently; only a value of the
        // wrong kind earns a warning.
        if (!member || member->is_null()) return nullptr;
        const bool fits = kind == Kind::List     ? member->is_array()
                          : kind == Kind::Number ? member->is_number()
                                                 : member->is_object();
        if (!fits) {
            const char* what = kind == Kind::List ? "a list" : kind == Kind::Number ? "a number" : "an object";
            Warn(Member(path, name), std::string("not ") + what + "; ignored");
            return nullptr;
        }
        return member;
    }
    // The texts of an optional list; other elements are dropped with a warning. `reads` says
    // whether a text is of use.
    template <class Reads>
    std::vector<std::string> Texts(const Json& object, std::string_view name, const std::string& path, Reads reads,
                                   std::string_view unusable) {
        std::vector<std::string> texts;
        const Json* list = Optional(object, name, path, Kind::List);
        if (!list) return texts;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& element = (*list)[i];
            // The kind is tested before the text is taken by reference, and `reads` therefore only
            // ever sees texts. The index in a warning is the place in the copy, not in the result:
            // for [5, "a"] the warning names [0], while "a" becomes the first text returned.
            if (!element.is_string())
                Warn(Element(Member(path, name), i), "not a text; dropped");
            else if (!reads(element.get_ref<const std::string&>()))
                Warn(Element(Member(path, name), i), std::string(unusable) + "; dropped");
            else
                texts.push_back(element.get<std::string>());
        }
        return texts;
    }

private:
    SDIUpdatedSaveData::Parsed& out_;
};

void ReadLevels(CopyReader& r, const Json& data, const std::string& path, SDIUpdatedSaveData& copy) {
    const Json* levels = r.Required(data, "levels", path);
    if (!levels) return;
    const std::string at = Member(path, "levels");
    if (!levels->is_array()) return r.Fault(at, "expected an array");
    // The last level of the last chapter is the most records a copy may hold. A longer list
    // rejects the copy before any memory is reserved for it; a shorter or empty one is accepted.
    const size_t most = static_cast<size_t>(ChapterManager().getLastLevelForChapter(ChapterManager::kLastChapter));
    if (levels->size() > most)
        return r.Fault(at, std::to_string(levels->size()) + " records, the game has " + std::to_string(most) + " levels");
    copy.levels.reserve(levels->size());
    // Number does not stop the loop by itself, so the condition does: a record with a missing
    // member is still appended, then the loop ends and Parse discards the copy.
    for (size_t i = 0; i < levels->size() && !r.Failed(); ++i) {
        const Json& record = (*levels)[i];
        const std::string here = Element(at, i);
        if (!record.is_object()) return r.Fault(here, "expected an object");
        SDILevelData level;
        level.stars = r.Number(record, "stars", here);
        level.score = r.Number(record, "score", here);
        // Unlike stars and score, the pin may be absent and then stays false.
        if (const Json* pin = engine::Find(record, "goldenPin")) level.goldenPin = engine::GetBool(pin, false);
        // A star count out of range is mended rather than rejected: 5 becomes 3 and -1 becomes 0,
        // each with a warning that gives the old and the new value.
        if (level.stars < 0 || level.stars > 3) {
            const int clamped = std::clamp(level.stars, 0, 3);
            r.Warn(Member(here, "stars"), std::to_string(level.stars) + " is outside 0 to 3; read as " +
                                              std::to_string(clamped));
            level.stars = clamped;
        }
        copy.levels.push_back(level);
    }
}

void ReadBoosters(CopyReader& r, const Json& data, const std::string& path, SDIUpdatedSaveData& copy) {
    const Json* powerUps = r.RequiredObject(data, "powerUps", path);
    if (!powerUps) return;
    const std::string at = Member(path, "powerUps");
    SDIinGameBoosters& igb = copy.inGameBoosters;
    igb.colorBomb = r.Number(*powerUps, "colorBomb", at);
    igb.rainbowBubble = r.Number(*powerUps, "rainbowBubble", at);
    igb.horizontalBomb = r.Number(*powerUps, "horizontalBomb", at);
    igb.tapAndBlast = r.Number(*powerUps, "TapAndBlast", at);
    igb.beam = r.Number(*powerUps, "beam", at);
    igb.hook = r.Number(*powerUps, "hook", at);
    // Older copies have no pre-game stock: it reads 0 each.
    if (!engine::Find(*powerUps, "chargeFill")) return;
    SDIpreGameBoosters& pgb = copy.preGameBoosters;
    pgb.chargefill = r.Number(*powerUps, "chargeFill", at);
    pgb.extrabubbles = r.Number(*powerUps, "extraBubbles", at);
    pgb.superswap = r.Number(*powerUps, "superSwap", at);
}

void ReadLives(CopyReader& r, const Json& data, const std::string& path, SDIUpdatedSaveData& copy) {
    const Json* lives = r.RequiredObject(data, "lives", path);
    if (!lives) return;
    const std::string at = Member(path, "lives");
    copy.lives.count = r.Number(*lives, "count", at);
    const Json* time = r.Required(*lives, "timeToNextLife", at);
    if (!time) return;
    // Only the kind is checked. The text itself is not parsed here, so a date-time that does not
    // read is not noticed at this point.
    if (!time->is_string()) return r.Fault(Member(at, "timeToNextLife"), "expected a text");
    copy.lives.timeToNextLife = time->get<std::string>();
}

// Nothing in here raises a fault: whatever does not fit is dropped with a warning, and the field
// keeps its default.
void ReadOptionals(CopyReader& r, const Json& data, const std::string& path, SDIUpdatedSaveData& copy) {
    // Accepts every text, which is why the calls using it pass an empty reason: that reason is
    // never put into a warning.
    const auto anyText = [](const std::string&) { return true; };
    copy.recipeNames = r.Texts(data, "recipeUnlocked", path, anyText, "");
    // Each text must read as a chest key, but the text itself is stored, not the parsed key.
    copy.chapterRewards = r.Texts(
        data, "chapterReward", path, [](const std::string& text) { return PPRewardData::ReadChestKey(text).has_value(); },
        "names no chest");
    if (const Json* piggy = r.Optional(data, "numPiggyCoins", path, CopyReader::Kind::Number))
        copy.piggyCoins = engine::GetInt(piggy, 0);
    copy.collectionReward = r.Texts(data, "collectionReward", path, anyText, "");
    if (const Json* claimed = r.Optional(data, "claimedRewardFromChapter", path, CopyReader::Kind::List)) {
        const std::string at = Member(path, "claimedRewardFromChapter");
        for (size_t i = 0; i < claimed->size(); ++i) {
            // Declared inside the loop so that the reason for one element cannot carry over to the
            // next.
            std::string fault;
            if (PPRewardData::ReadClaimedChest((*claimed)[i], fault))
                copy.claimedRewards.push_back((*claimed)[i]);
            else
                r.Warn(Element(at, i), fault + "; dropped");
        }
    }
    // When the object or its flag is absent, currencyConversion stays false, which marks the coins
    // as legacy ones.
    if (const Json* custom = r.Optional(data, "customData", path, CopyReader::Kind::Object))
        if (const Json* conversion = engine::Find(*custom, "currencyConversion"))
            copy.customData.currencyConversion = engine::GetBool(conversion, false);
}

}  // namespace

SDIUpdatedSaveData::Parsed SDIUpdatedSaveData::Parse(const engine::Json* data) {
    Parsed out;
    CopyReader r(out);
    const std::string path = "data";
    if (!data) {
        r.Fault(path, "missing");
        return out;
    }
    if (!data->is_object()) {
        r.Fault(path, "expected an object");
        return out;
    }
    SDIUpdatedSaveData copy;
    // Both coin counts are read before the first check, since a second fault cannot replace the
    // first.
    copy.goldCoins = r.Number(*data, "goldCoins", path);
    copy.adCoins = r.Number(*data, "adCoins", path);
    if (!r.Failed()) ReadLevels(r, *data, path, copy);
    if (!r.Failed()) ReadBoosters(r, *data, path, copy);
    if (!r.Failed()) ReadLives(r, *data, path, copy);
    if (!r.Failed()) ReadOptionals(r, *data, path, copy);
    if (r.Failed()) {
        // Warnings tell what was dropped from a record that is used. With no record they would
        // mislead, so a rejected copy returns its fault alone.
        out.warnings.clear();
        return out;
    }
    // Reached only without a fault, so a caller finds either a record with its warnings or a
    // fault, never both.
    out.record = std::move(copy);
    return out;
}

}  // namespace Vorrendal
