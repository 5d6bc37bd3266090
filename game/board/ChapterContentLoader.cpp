/*
 * Turns a chapter's JSON text into a ChapterData, or into the reasons why it cannot be one. The
 * text is measured and parsed, and its named record goes to ReadRecord, which walks the record's
 * own field list; FieldReader passes each field to Read or ReadList, and these lead back to
 * ReadRecord for nested records. CheckRecord then tests ranges and rules between fields. One
 * Checker goes along the whole way and collects what is found. Check only reports, Accept logs the
 * outcome and gives out the chapter, and LoadPacked joins both for a packed file.
 */
#include "game/board/ChapterContentLoader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/data/PPChapterData.h"
#include "game/map/ChapterManager.h"

namespace Vorrendal {

namespace {

using engine::Json;

constexpr int32_t kMaxRows = 200;
constexpr int32_t kMinColumns = 2;   // an odd row needs a cell
constexpr int32_t kMaxColumns = 11;  // the shooter, the bird and the charged shot assume no more
// The limits below bound what one value makes the game do: the leftover-shot bonus bursts one
// bubble per shot, each colour is a stored row at the level start, each goal a widget on the
// level screen, and a reward goes into the wallet or the stock.
constexpr int32_t kMaxShots = 999;
constexpr size_t kMaxGoals = 4;  // one of each kind
constexpr int32_t kMaxRewardQuantity = 100000;
constexpr int32_t kStarsPerLevel = 3;

std::string Join(const std::string& path, std::string_view part) {
    std::string joined = path;
    joined += ", ";
    joined += part;
    return joined;
}

// Arguments must match an overload exactly: a 64-bit signed value would be ambiguous between these
// and the float one, which is why the board's cell count is cast before it is printed.
std::string Number(size_t n) { return std::to_string(n); }
std::string Number(int32_t n) { return std::to_string(n); }
// The shortest text that reads back to the same float.
std::string Number(float f) {
    // The shortest form of a float takes about 15 characters at most, so the buffer has room to
    // spare and the question mark is a mere fallback.
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), f);
    return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

// What was found where something else was expected.
std::string Found(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "found null";
    case Json::value_t::boolean: return "found true or false";
    case Json::value_t::string: return "found a text";
    case Json::value_t::array: return "found a list";
    case Json::value_t::object: return "found an object";
    // The JSON library keeps signed, unsigned and floating numbers as three types; they share this
    // text.
    default: return "found a number";
    }
}

// A kind name from the file is shown only when it is short and plain, so no input reaches the
// log unfiltered.
std::string Shown(std::string_view text) {
    // An empty name passes the test too and shows as a pair of quotes.
    if (ChapterContentLoader::IsContentName(text)) return "\"" + std::string(text) + "\"";
    return "an unprintable name";
}

// Every enumeration of the content counts from 0 without gaps, and its ToString names each value.
template <class E> constexpr int32_t EnumCount() {
    // Counts up to the first value without a name: names for 0, 1 and 2 give 3. A value whose name
    // is missing would end the count early, and Read would then refuse it and the values after it.
    int32_t n = 0;
    while (!ToString(static_cast<E>(n)).empty()) ++n;
    return n;
}

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

// Omitted booleans are false and an omitted cover is none; every other field is required.
template <class T> constexpr bool kOptional = std::is_same_v<T, bool> || std::is_same_v<T, CoverType>;

// The state of one check: the numbers the file has to agree with, and what was found so far. The
// two lists hold at most kMaxListed lines each, while the counts can go beyond that.
class Checker {
public:
    explicit Checker(int chapter)
        : chapterNumber(chapter),
          path("chapter " + Number(static_cast<int32_t>(chapter))),
          firstLevel(ChapterManager().getFirstLevelForChapter(chapter)) {}

    // A few lines tell what is wrong; a file of a million faulty tiles must not fill the memory,
    // nor take seconds to read: once as many faults as are listed were found, reading stops.
    void Fault(const std::string& at, std::string_view what) {
        if (!Stopped()) Note(faults, faultCount, at, what);
    }
    // Warnings never stop the reading. One past the limit is still counted though not stored, and
    // Accept logs the difference.
    void Warn(const std::string& at, std::string_view what) { Note(warnings, warningCount, at, what); }
    bool Stopped() const { return faultCount >= ChapterContentLoader::kMaxListed; }

    const int chapterNumber;
    const std::string path;
    const int32_t firstLevel;
    // ReadList sets this before it reads each level, because the level's CheckRecord is not told
    // the index. With a firstLevel of 21, the entry at index 2 has to carry the Number 23.
    int32_t expectedLevel = 0;  // the Number of the level record being read
    std::vector<std::string> faults;
    std::vector<std::string> warnings;
    size_t faultCount = 0;
    size_t warningCount = 0;

private:
    static void Note(std::vector<std::string>& lines, size_t& count, const std::string& at, std::string_view what) {
        ++count;
        if (lines.size() < ChapterContentLoader::kMaxListed) lines.push_back(at + ": " + std::string(what));
    }
};

class FieldReader;

// Declared ahead because FieldReader calls both, and both come back to FieldReader through
// ReadRecord.
template <class T> void Read(const Json& value, const std::string& path, T& field, Checker& c);
template <class T>
void ReadList(const Json& value, const std::string& parent, std::string_view name, std::vector<T>& list, Checker& c);

// Checks beyond the form, run on a record once its fields are read; `read` tells which came out clean.
template <class T> void CheckRecord(const T&, const FieldReader&, const std::string&, Checker&) {}
// For equal arguments a plain function wins over the template above, so these types get real
// checks and the others the empty one. The parameter has to be the exact record type: an overload
// taking a base class would lose to the template's closer match, and its checks would silently not
// run.
void CheckRecord(const ChapterData& chapter, const FieldReader& read, const std::string& path, Checker& c);
void CheckRecord(const ChapterData::Reward& reward, const FieldReader& read, const std::string& path, Checker& c);
void CheckRecord(const LevelInfo& level, const FieldReader& read, const std::string& path, Checker& c);
void CheckRecord(const BlockerTileInfo& tile, const FieldReader& read, const std::string& path, Checker& c);
void CheckRecord(const TimerGoal& goal, const FieldReader& read, const std::string& path, Checker& c);
void CheckRecord(const CollectCollectablesGoal& goal, const FieldReader& read, const std::string& path, Checker& c);

// Reads a record's members through its field list, noting the fields that had a fault.
class FieldReader {
public:
    FieldReader(const Json& object, const std::string& path, Checker& c) : object_(object), path_(path), c_(c) {}

    template <class T> void operator()(std::string_view name, T& field) {
        // After the stop a field keeps its default. Marking it as faulty keeps the later checks
        // from taking that default for a value from the file.
        if (c_.Stopped()) {
            faulty_.insert(std::string(name));
            return;
        }
        // Comparing the count before and after also catches faults deep inside the field: a bad
        // tile marks Tiles in its row, then Tiles in its level, then levels in the chapter.
        const size_t before = c_.faultCount;
        if (const Json* member = Member(name)) {
            // A list gets the parent's path and its own name separately, since some elements are
            // reported under the parent, as "row 3", and others under the list, as "name[3]".
            if constexpr (IsVector<T>::value)
                ReadList(*member, path_, name, field, c_);
            else
                Read(*member, Join(path_, name), field, c_);
        } else if constexpr (!kOptional<T>) {
            c_.Fault(Join(path_, name), "missing");
        }
        if (c_.faultCount != before) faulty_.insert(std::string(name));
    }

    // The field was read without a fault (an omitted optional one counts as read).
    bool Ok(std::string_view name) const { return !faulty_.contains(name); }
    template <class... Names> bool Ok(std::string_view name, Names... more) const { return Ok(name) && Ok(more...); }
    // The member is a list, so its field holds one entry per element, faulty ones included.
    bool IsList(std::string_view name) const {
        const Json* member = Member(name);
        return member && member->is_array();
    }
    const Json* Member(std::string_view name) const { return engine::Find(object_, name); }

private:
    // The reader keeps references only, so it must not outlive the ReadRecord call that creates
    // it.
    const Json& object_;
    const std::string& path_;
    Checker& c_;
    // The transparent comparison lets Ok look up a string_view without building a string.
    std::set<std::string, std::less<>> faulty_;
};

template <class T> void ReadRecord(const Json& value, const std::string& path, T& record, Checker& c) {
    // A value that is no object leaves the record at its defaults and skips the checks, so one
    // mistake gives one fault instead of a missing field for each member.
    if (!value.is_object()) {
        c.Fault(path, "expected an object, " + Found(value));
        return;
    }
    FieldReader reader(value, path, c);
    T::JsonFields(record, reader);
    // The checks run even if fields had faults, so that unrelated mistakes show up together. They
    // get the reader to ask which fields can be relied on.
    CheckRecord(record, reader, path, c);
}

// Accepts each form in which the parser may store a number. A break means the value is out of
// range and leads to the common fault at the end; the other failures report their own. On failure
// `out` is left untouched.
bool ReadInt32(const Json& value, const std::string& path, int32_t& out, Checker& c) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    switch (value.type()) {
    case Json::value_t::number_integer: {
        const int64_t n = value.get<int64_t>();
        if (n < kMin || n > kMax) break;
        out = static_cast<int32_t>(n);
        return true;
    }
    case Json::value_t::number_unsigned: {
        // The comparison stays unsigned: turned into a signed number first, 18446744073709551615
        // would become -1 and pass.
        const uint64_t n = value.get<uint64_t>();
        if (n > static_cast<uint64_t>(kMax)) break;
        out = static_cast<int32_t>(n);
        return true;
    }
    case Json::value_t::number_float: {
        const double d = value.get<double>();
        // Whole numbers in another notation are welcome: 3.0 reads as 3 and 3e2 as 300, while 3.5
        // is a fault.
        if (std::trunc(d) != d) {
            c.Fault(path, engine::Dump(value) + " is not a whole number");
            return false;
        }
        // The range test has to come before the cast, because converting a double that does not
        // fit the integer type is undefined behaviour.
        if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax)) break;
        out = static_cast<int32_t>(d);
        return true;
    }
    default:
        c.Fault(path, "expected a whole number, " + Found(value));
        return false;
    }
    c.Fault(path, engine::Dump(value) + " does not fit 32 bits");
    return false;
}

template <class Kind> std::shared_ptr<Kind> ReadKind(const Json& value, const std::string& path, Checker& c) {
    auto record = std::make_shared<Kind>();
    ReadRecord(value, path, *record, c);
    // The record is returned even after faults, with the fields that could be read. Check
    // withholds the whole chapter in that case.
    return record;
}

// The "kind" member naming a tile's or goal's class, or null after a fault.
const std::string* KindOf(const Json& value, const std::string& path, std::string_view what, Checker& c) {
    if (!value.is_object()) {
        c.Fault(path, "expected " + std::string(what) + ", " + Found(value));
        return nullptr;
    }
    const Json* kind = engine::Find(value, "kind");
    if (!kind) {
        c.Fault(Join(path, "kind"), "missing");
        return nullptr;
    }
    if (!kind->is_string()) {
        c.Fault(Join(path, "kind"), "expected a text, " + Found(*kind));
        return nullptr;
    }
    // This points into the parsed document and not at a copy, so it is valid only as long as
    // `value` is.
    return &kind->get_ref<const std::string&>();
}

// A tile of its kind; null is an empty cell.
std::shared_ptr<TileInfo> ReadTile(const Json& value, const std::string& path, Checker& c) {
    // Null without a fault is an empty cell. The failures below return null as well, so the result
    // alone does not tell an empty cell from a bad tile; the fault count does.
    if (value.is_null()) return nullptr;
    const std::string* kind = KindOf(value, path, "a tile or null", c);
    if (!kind) return nullptr;
    if (*kind == "BubbleTileInfo") return ReadKind<BubbleTileInfo>(value, path, c);
    if (*kind == "RandomBubbleTileInfo") return ReadKind<RandomBubbleTileInfo>(value, path, c);
    if (*kind == "BlockerTileInfo") return ReadKind<BlockerTileInfo>(value, path, c);
    if (*kind == "BoosterTileInfo") return ReadKind<BoosterTileInfo>(value, path, c);
    if (*kind == "CollectableTileInfo") return ReadKind<CollectableTileInfo>(value, path, c);
    if (*kind == "FixedBubbleTileInfo") return ReadKind<FixedBubbleTileInfo>(value, path, c);
    // Unlike an unknown goal, an unknown tile is a fault: the null returned for it would otherwise
    // pass for an empty cell.
    c.Fault(Join(path, "kind"), Shown(*kind) + " is no tile kind");
    return nullptr;
}

// A goal of a known kind, or null: a kind this game does not know is left out with a warning.
std::shared_ptr<LevelGoal> ReadGoal(const Json& value, const std::string& path, Checker& c) {
    const std::string* kind = KindOf(value, path, "a goal", c);
    if (!kind) return nullptr;
    if (*kind == "ClearBubblesGoal") return ReadKind<ClearBubblesGoal>(value, path, c);
    if (*kind == "TimerGoal") return ReadKind<TimerGoal>(value, path, c);
    if (*kind == "CollectCollectablesGoal") return ReadKind<CollectCollectablesGoal>(value, path, c);
    if (*kind == "BirdEscapeGoal") return ReadKind<BirdEscapeGoal>(value, path, c);
    // A list with one known and one unknown goal keeps the known one. If nothing is left, ReadList
    // turns that into a fault.
    c.Warn(Join(path, "kind"), Shown(*kind) + " is no goal kind; the goal is left out");
    return nullptr;
}

// The field's type picks the branch at compile time. A type that has no branch of its own goes to
// ReadRecord and therefore needs a JsonFields function. A number, enumeration, boolean or text
// that fails keeps the value it had.
template <class T> void Read(const Json& value, const std::string& path, T& field, Checker& c) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean())
            field = value.get<bool>();
        else
            c.Fault(path, "expected true or false, " + Found(value));
    } else if constexpr (std::is_enum_v<T>) {
        // The value is read as int32_t, so an enumeration on another type would not match the
        // range that is read and cast here.
        static_assert(std::is_same_v<std::underlying_type_t<T>, int32_t>);
        int32_t n = 0;
        if (!ReadInt32(value, path, n, c)) return;
        constexpr int32_t kCount = EnumCount<T>();
        // For an enumeration with five named values, 0 to 4 pass and 5 is refused, so the cast
        // below yields a named value.
        if (n < 0 || n >= kCount)
            c.Fault(path, Number(n) + " is outside 0.." + Number(kCount - 1));
        else
            field = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        ReadInt32(value, path, field, c);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!value.is_number()) {
            c.Fault(path, "expected a number, " + Found(value));
            return;
        }
        const double d = value.get<double>();
        // Tested as a double, before narrowing: 1e39 is finite as a double but lies beyond
        // FLT_MAX, and converting it to float would be undefined behaviour.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
            c.Fault(path, engine::Dump(value) + " is not a finite 32-bit float");
        else
            field = static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string())
            field = value.get<std::string>();
        else
            c.Fault(path, "expected a text, " + Found(value));
    } else if constexpr (std::is_same_v<T, engine::Vec2>) {
        if (!value.is_object()) {
            c.Fault(path, "expected a point {\"x\", \"y\"}, " + Found(value));
            return;
        }
        // The pairs hold pointers, so the loop writes into the field itself. Both coordinates are
        // looked at even if the first one fails, so a single run can report both.
        for (auto [name, coordinate] : {std::pair{"x", &field.x}, std::pair{"y", &field.y}}) {
            if (const Json* member = engine::Find(value, name))
                Read(*member, Join(path, name), *coordinate, c);
            else
                c.Fault(Join(path, name), "missing");
        }
    } else if constexpr (std::is_same_v<T, std::shared_ptr<TileInfo>>) {
        field = ReadTile(value, path, c);
    } else {
        ReadRecord(value, path, field, c);
    }
}

// Rows, tiles, goals and levels are named as a designer counts them; other lists by index.
template <class T>
void ReadList(const Json& value, const std::string& parent, std::string_view name, std::vector<T>& list, Checker& c) {
    // This path serves faults of the list as a whole and elements named by index; rows, tiles,
    // goals and levels are named from the parent instead.
    const std::string path = Join(parent, name);
    if (!value.is_array()) {
        c.Fault(path, "expected a list, " + Found(value));
        return;
    }
    // Counts are looked at before any element is read: a list that is too long costs nothing.
    if constexpr (std::is_same_v<T, LevelInfo>) {
        const auto needed = static_cast<size_t>(PPChapterData::GetChapterLevelsCount(c.chapterNumber));
        if (value.size() != needed) {
            c.Fault(path, Number(value.size()) + " levels, needs " + Number(needed));
            return;
        }
    } else if constexpr (std::is_same_v<T, ColorBubbleType>) {
        // A colour may be listed only once, so a valid list can be no longer than the number of
        // named colours.
        constexpr auto kColors = static_cast<size_t>(EnumCount<ColorBubbleType>());
        if (value.size() > kColors) {
            c.Fault(path, Number(value.size()) + " colours, at most " + Number(kColors));
            return;
        }
    } else if constexpr (std::is_same_v<T, std::shared_ptr<LevelGoal>>) {
        if (value.size() > kMaxGoals) {
            c.Fault(path, Number(value.size()) + " goals, at most " + Number(kMaxGoals));
            return;
        }
    }
    // Whatever the field held before is dropped, so defaults do not mix with the file's elements.
    list.clear();
    list.reserve(value.size());
    size_t index = 0;
    for (const Json& element : value) {
        // A list cut short here belongs to a field that gets marked as faulty, since the fault
        // that reached the limit arose inside it.
        if (c.Stopped()) return;
        const size_t i = index++;
        if constexpr (std::is_same_v<T, std::shared_ptr<LevelGoal>>) {
            // Goals without a result are dropped, so a goal's place in the finished list can
            // differ from its index in the file. The messages use the file's index.
            if (std::shared_ptr<LevelGoal> goal = ReadGoal(element, Join(parent, "goal " + Number(i)), c))
                list.push_back(std::move(goal));
        } else {
            std::string at;
            if constexpr (std::is_same_v<T, LevelRow>) {
                at = Join(parent, "row " + Number(i));
            } else if constexpr (std::is_same_v<T, std::shared_ptr<TileInfo>>) {
                at = Join(parent, "tile " + Number(i));
            } else if constexpr (std::is_same_v<T, LevelInfo>) {
                c.expectedLevel = c.firstLevel + static_cast<int32_t>(i);
                at = Join(parent, "level " + Number(c.expectedLevel));
            } else {
                at = path + "[" + Number(i) + "]";
            }
            // A faulty element still takes its place, so the later ones keep their index.
            T item{};
            Read(element, at, item, c);
            list.push_back(std::move(item));
        }
    }
    if constexpr (std::is_same_v<T, std::shared_ptr<LevelGoal>>) {
        // This covers a list that is empty in the file as well as one whose goals were all left
        // out.
        if (list.empty()) c.Fault(path, "no known goal");
    }
}

void CheckName(const std::string& value, const std::string& path, Checker& c) {
    if (ChapterContentLoader::IsContentName(value)) return;
    // A name that is both too long and has forbidden characters gets the length fault alone, and
    // the text itself is not repeated in either message.
    if (value.size() > ChapterContentLoader::kMaxNameLength)
        c.Fault(path, Number(value.size()) + " characters, at most " + Number(ChapterContentLoader::kMaxNameLength));
    else
        c.Fault(path, "only letters, digits, '_', '-' and spaces");
}

void CheckRecord(const ChapterData& chapter, const FieldReader& read, const std::string& path, Checker& c) {
    // Comparisons wait for Ok because a field that failed to read still holds its default, which
    // would bring a second, misleading fault.
    if (read.Ok("chapterNumber") && chapter.chapterNumber != c.chapterNumber)
        c.Fault(Join(path, "chapterNumber"),
                Number(chapter.chapterNumber) + ", needs " + Number(static_cast<int32_t>(c.chapterNumber)));
    if (read.Ok("spriteBG")) CheckName(chapter.spriteBG, Join(path, "spriteBG"), c);
    if (read.Ok("startLevel") && chapter.startLevel != c.firstLevel)
        c.Fault(Join(path, "startLevel"), Number(chapter.startLevel) + ", needs " + Number(c.firstLevel));

    const std::string chests = Join(path, "rewardChestData");
    const ChapterData::RewardChestData& data = chapter.rewardChestData;
    using Tier = ChapterRewards::ChestTier;
    for (auto [name, chest, tier] : {std::tuple{"woodenChest", &data.woodenChest, Tier::WoodenChest},
                                     std::tuple{"silverChest", &data.silverChest, Tier::SilverChest},
                                     std::tuple{"goldenChest", &data.goldenChest, Tier::GoldenChest}}) {
        // A chest whose type could not be read keeps its slot's type, so it is not faulted twice.
        if (chest->type != tier)
            c.Fault(Join(Join(chests, name), "type"), Number(static_cast<int32_t>(chest->type)) + ", needs " +
                                                          Number(static_cast<int32_t>(tier)) + " (" +
                                                          std::string(ToString(tier)) + ")");
    }

    // A chest can ask for no more stars than the chapter's levels give.
    const int32_t mostStars = kStarsPerLevel * PPChapterData::GetChapterLevelsCount(c.chapterNumber);
    for (auto [name, chest] : {std::pair{"woodenChest", &data.woodenChest}, std::pair{"silverChest", &data.silverChest},
                               std::pair{"goldenChest", &data.goldenChest}})
        if (chest->starsRequired < 0 || chest->starsRequired > mostStars)
            c.Fault(Join(Join(chests, name), "starsRequired"),
                    Number(chest->starsRequired) + " is outside 0.." + Number(mostStars));

    // Being a list is enough here: a pin with a fault still has its entry, so the size stays
    // comparable. If reading stopped midway the list is short, but by then Fault adds nothing
    // more.
    if (read.IsList("pinTransforms")) {
        const size_t pins = chapter.pinTransforms.size();
        if (read.Ok("levels") && read.IsList("levels") && pins != chapter.levels.size()) {
            const std::string what = Number(pins) + " pins for " + Number(chapter.levels.size()) + " levels";
            // Too few pins is a fault because some level would have none; surplus pins only bring
            // a warning.
            if (pins < chapter.levels.size())
                c.Fault(Join(path, "pinTransforms"), what);
            else
                c.Warn(Join(path, "pinTransforms"), what);
        }
        for (size_t i = 0; i < pins; ++i) {
            const engine::Vec2 pin = chapter.pinTransforms[i];
            // Pin coordinates are expected within 0 to 1 on both axes, edges included. A pin
            // outside is reported but keeps its values.
            if (pin.x < 0 || pin.x > 1 || pin.y < 0 || pin.y > 1)
                c.Warn(Join(path, "pinTransforms[" + Number(i) + "]"),
                       "(" + Number(pin.x) + ", " + Number(pin.y) + ") lies outside the map area");
        }
    }
}

void CheckRecord(const ChapterData::Reward& reward, const FieldReader& read, const std::string& path, Checker& c) {
    if (read.Ok("quantity") && (reward.quantity < 0 || reward.quantity > kMaxRewardQuantity))
        c.Fault(Join(path, "quantity"), Number(reward.quantity) + " is outside 0.." + Number(kMaxRewardQuantity));
    if (!read.Ok("recipeName")) return;
    // Other reward types may leave the name empty. A name they do carry still goes through
    // CheckName, like that of a recipe.
    if (reward.rewardType == ChapterData::RewardType::Recipe && reward.recipeName.empty())
        c.Fault(Join(path, "recipeName"), "a recipe reward needs a name");
    else
        CheckName(reward.recipeName, Join(path, "recipeName"), c);
}

void CheckRecord(const LevelInfo& level, const FieldReader& read, const std::string& path, Checker& c) {
    if (read.Ok("Number") && level.Number != c.expectedLevel)
        c.Fault(Join(path, "Number"), Number(level.Number) + ", needs " + Number(c.expectedLevel));

    // These two flags guard the later tile and goal checks, which compute row widths and cell
    // counts from the sizes and make sense only when both are in range.
    const bool rowsOk = read.Ok("Rows") && level.Rows >= 1 && level.Rows <= kMaxRows;
    if (read.Ok("Rows") && !rowsOk) c.Fault(Join(path, "Rows"), Number(level.Rows) + " is outside 1.." + Number(kMaxRows));
    const bool columnsOk = read.Ok("Columns") && level.Columns >= kMinColumns && level.Columns <= kMaxColumns;
    if (read.Ok("Columns") && !columnsOk)
        c.Fault(Join(path, "Columns"),
                Number(level.Columns) + " is outside " + Number(kMinColumns) + ".." + Number(kMaxColumns));

    if (read.Ok("NumBubbles") && (level.NumBubbles < 1 || level.NumBubbles > kMaxShots))
        c.Fault(Join(path, "NumBubbles"), Number(level.NumBubbles) + " is outside 1.." + Number(kMaxShots));
    if (read.Ok("Star1Score") && level.Star1Score < 0)
        c.Fault(Join(path, "Star1Score"), Number(level.Star1Score) + " is negative");
    // The third star's score divides the score bar.
    if (read.Ok("Star3Score") && level.Star3Score < 1)
        c.Fault(Join(path, "Star3Score"), Number(level.Star3Score) + ", needs at least 1");
    // The order is tested only once the single bounds hold, so a negative first score is not
    // reported twice. Scores of 100, 100, 300 pass; 100, 80, 300 do not.
    if (read.Ok("Star1Score", "Star2Score", "Star3Score") && level.Star1Score >= 0 && level.Star3Score >= 1) {
        const std::string scores =
            Number(level.Star1Score) + ", " + Number(level.Star2Score) + ", " + Number(level.Star3Score);
        // Two stars at one score are allowed: both light together.
        if (level.Star1Score > level.Star2Score || level.Star2Score > level.Star3Score)
            c.Fault(path, "star scores out of order: " + scores);
    }
    if (read.Ok("rewardAmount") && (level.rewardAmount < 0 || level.rewardAmount > kMaxRewardQuantity))
        c.Fault(Join(path, "rewardAmount"), Number(level.rewardAmount) + " is outside 0.." + Number(kMaxRewardQuantity));
    // A rate outside its range is merely reported; the value stays as it was read.
    for (auto [name, rate] : {std::pair{"chargedShotMatchFillRate", level.chargedShotMatchFillRate},
                              std::pair{"chargedShotBubbleFillRate", level.chargedShotBubbleFillRate}})
        if (read.Ok(name) && (rate < 0 || rate > 1)) c.Warn(Join(path, name), Number(rate) + " is outside 0..1");

    if (rowsOk && columnsOk && read.IsList("Tiles")) {
        if (level.Tiles.size() < static_cast<size_t>(level.Rows))
            c.Fault(Join(path, "Tiles"), Number(level.Tiles.size()) + " rows, needs " + Number(level.Rows));
        // Surplus rows are accepted and not measured: with Rows at 10 and 12 lists in the file,
        // the last two are passed over. With too few rows, only those present are measured.
        const size_t counted = std::min(level.Tiles.size(), static_cast<size_t>(level.Rows));
        for (size_t r = 0; r < counted; ++r) {
            // A row whose list is missing or malformed has its fault already.
            const Json* rowTiles = engine::Find(engine::At(read.Member("Tiles"), r), "Tiles");
            // The JSON is asked because the row's vector is empty both after a malformed list and
            // after a list without tiles, and only the latter should be faulted here.
            if (!rowTiles || !rowTiles->is_array()) continue;
            // Rows count from 0 and odd ones are a cell shorter: with 11 columns, row 0 needs 11
            // tiles and row 1 needs 10. Extra tiles in a row are accepted.
            const size_t width = static_cast<size_t>(r % 2 == 0 ? level.Columns : level.Columns - 1);
            const size_t tiles = level.Tiles[r].Tiles.size();
            if (tiles < width)
                c.Fault(Join(path, "row " + Number(r)), Number(tiles) + " tiles, needs " + Number(width));
        }
    }

    if (read.Ok("AvailableColors") && read.IsList("AvailableColors") && level.AvailableColors.empty())
        c.Fault(Join(path, "AvailableColors"), "no colour");
    if (read.Ok("AvailableColors")) {
        std::set<ColorBubbleType> seen;
        // A repeat is found when the set refuses the insertion, so a colour listed three times
        // gives two faults.
        for (ColorBubbleType color : level.AvailableColors)
            if (!seen.insert(color).second)
                c.Fault(Join(path, "AvailableColors"), std::string(ToString(color)) + " is listed more than once");
    }

    // A collect goal asks for no more than the board has cells.
    if (rowsOk && columnsOk && read.Ok("Goals")) {
        // One cell is taken off for each odd row, of which there are Rows / 2 rounded down: 9 rows
        // of 11 columns give 99 - 4 = 95 cells.
        const int64_t cells = static_cast<int64_t>(level.Rows) * level.Columns - level.Rows / 2;
        for (size_t i = 0; i < level.Goals.size(); ++i) {
            // The cast gives null for goals of other kinds, and these are skipped.
            const auto* collect = dynamic_cast<const CollectCollectablesGoal*>(level.Goals[i].get());
            if (collect && collect->Amount > cells)
                c.Fault(Join(path, "Goals"), "a collect goal of " + Number(collect->Amount) + " on a board of " +
                                                 Number(static_cast<size_t>(cells)) + " cells");
        }
    }
}

void CheckRecord(const BlockerTileInfo& tile, const FieldReader& read, const std::string& path, Checker& c) {
    // The value is a named member of the enumeration, so the range test in Read lets it through
    // and it has to be refused here.
    if (read.Ok("BubbleType") && tile.BubbleType == BlockerBubbleType::FlyingBubble)
        c.Fault(Join(path, "BubbleType"), "wings (FlyingBubble) need a bubble to carry");
}

void CheckRecord(const TimerGoal& goal, const FieldReader& read, const std::string& path, Checker& c) {
    if (read.Ok("Speed") && goal.Speed <= 0)
        c.Fault(Join(path, "Speed"), Number(goal.Speed) + ", needs at least 1");
}

void CheckRecord(const CollectCollectablesGoal& goal, const FieldReader& read, const std::string& path, Checker& c) {
    // Only the lower bound can be tested here; the upper one depends on the size of the board and
    // is tested with the level.
    if (read.Ok("Amount") && goal.Amount < 0) c.Fault(Join(path, "Amount"), Number(goal.Amount) + " is negative");
}

// The file's record of that name, a member of its root object.
const Json* FindRecord(const engine::ParseResult& parsed, const std::string& name, const std::string& path,
                       Checker& c) {
    if (!parsed.Ok()) {
        c.Fault(path, "malformed JSON: " + parsed.error);
        return nullptr;
    }
    if (!parsed.value->is_object()) {
        c.Fault(path, "expected an object, " + Found(*parsed.value));
        return nullptr;
    }
    // A repeated key leaves it to chance which value the designer meant.
    for (const std::string& where : parsed.duplicateKeys) c.Fault(path, "the key " + where + " appears twice");
    // The parser can count more repeated keys than it lists. The rest is added to the count
    // without lines of its own: 50 repeats with 20 listed add another 30.
    if (parsed.duplicateKeyCount > parsed.duplicateKeys.size())
        c.faultCount += parsed.duplicateKeyCount - parsed.duplicateKeys.size();
    const Json* record = engine::Find(*parsed.value, name);
    // Repeated keys do not end the search, so the record is still found and read, and its other
    // faults can be reported in the same run.
    if (!record) c.Fault(path, "no record \"" + name + "\"");
    return record;
}

std::string TooLarge(const std::string& path) {
    return path + ": the file is larger than " + Number(ChapterContentLoader::kMaxFileBytes) + " bytes";
}

}  // namespace

std::string ChapterContentLoader::RecordName(int chapterNumber) { return "chapter" + std::to_string(chapterNumber); }

std::string ChapterContentLoader::ResourcePath(int chapterNumber) {
    // The same name serves twice: chapter 3 is the member "chapter3" in the root object of the
    // file "AssetBundles/chapter3.json".
    return "AssetBundles/" + RecordName(chapterNumber) + ".json";
}

bool ChapterContentLoader::IsContentName(std::string_view name) {
    if (name.size() > kMaxNameLength) return false;
    // Plain ASCII ranges do not depend on the locale, and they refuse the bytes of multi-byte
    // UTF-8 characters. An empty name passes, so a caller that needs one has to test for that
    // itself.
    return std::ranges::all_of(name, [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-' || ch == ' ';
    });
}

ChapterContentCheck ChapterContentLoader::Check(int chapterNumber, std::string_view text) {
    Checker c(chapterNumber);
    ChapterContentCheck result;
    // The size is tested before parsing, so an oversized text costs no parse. This fault bypasses
    // the Checker, which is why the count is set by hand.
    if (text.size() > kMaxFileBytes) {
        result.faults.push_back(TooLarge(c.path));
        result.faultCount = 1;
        return result;
    }
    const engine::ParseResult parsed = engine::ParseJson(text);
    auto chapter = std::make_shared<ChapterData>();
    // The record points into `parsed`, which therefore has to live until ReadRecord is done.
    if (const Json* record = FindRecord(parsed, RecordName(chapterNumber), c.path, c))
        ReadRecord(*record, c.path, *chapter, c);
    result.faults = std::move(c.faults);
    result.warnings = std::move(c.warnings);
    result.faultCount = c.faultCount;
    result.warningCount = c.warningCount;
    // The chapter is handed over only when there was no fault at all; a partly read one never
    // leaves this function. Warnings do not hold it back.
    if (c.faultCount == 0) result.chapter = std::move(chapter);
    return result;
}

std::shared_ptr<ChapterData> ChapterContentLoader::Accept(const ChapterContentCheck& check) {
    if (!check.Ok()) {
        std::string line = "Chapter content rejected: ";
        // A check can fail without a listed fault, for instance a result that was never filled in,
        // so there is a text for that case too.
        line += check.faults.empty() ? std::string("no chapter") : check.faults.front();
        // Only the first fault is written out: four faults give that one followed by "(and 3
        // more)".
        if (check.faultCount > 1) {
            line += " (and " + std::to_string(check.faultCount - 1) + " more";
            // At the limit the count tells where reading ended and not how many faults the file
            // has, so the line says so.
            if (check.faultCount >= kMaxListed) line += "; reading stopped there";
            line += ")";
        }
        engine::Log::Error(line);
        return nullptr;
    }
    for (const std::string& warning : check.warnings) engine::Log::Warning("Chapter content: " + warning);
    // Stored warnings are capped, so those beyond the cap are summed up in one closing line.
    if (check.warningCount > check.warnings.size())
        engine::Log::Warning("Chapter content: chapter " + std::to_string(check.chapter->chapterNumber) + ": " +
                             std::to_string(check.warningCount - check.warnings.size()) + " more warnings");
    return check.chapter;
}

std::shared_ptr<ChapterData> ChapterContentLoader::LoadPacked(int chapterNumber) {
    // The read gets the same byte limit that Check applies again, since Check can also be called
    // with text that did not come from here.
    const engine::ResourceText read = engine::Resources::ReadText(ResourcePath(chapterNumber), kMaxFileBytes);
    // An unreadable file and rejected content both end as null with an error in the log, so a
    // caller has a single case to handle.
    if (!read) {
        engine::Log::Error("Chapter content rejected: chapter " + std::to_string(chapterNumber) + ": " + read.error);
        return nullptr;
    }
    return Accept(Check(chapterNumber, *read.text));
}

ChapterCountCheck ChapterContentLoader::CheckChapterCount(std::string_view text) {
    // No chapter is being read here. The 0 merely satisfies the constructor, and the messages use
    // the local path instead of the one made from it.
    Checker c(0);
    const std::string path = "chapter count";
    ChapterCountCheck result;
    if (text.size() > kMaxFileBytes) {
        result.faults.push_back(TooLarge(path));
        return result;
    }
    const engine::ParseResult parsed = engine::ParseJson(text);
    ChaptersData count;
    if (const Json* record = FindRecord(parsed, std::string(kChapterCountRecord), path, c))
        ReadRecord(*record, path, count, c);
    // The sign is tested only after a clean read, so a missing or malformed number is not faulted
    // twice. A count of zero is accepted.
    if (c.faultCount == 0 && count.chapterCount < 0)
        c.Fault(Join(path, "chapterCount"), Number(count.chapterCount) + " is negative");
    result.faults = std::move(c.faults);
    // The count is set only without faults; otherwise the result carries just the reasons.
    if (c.faultCount == 0) result.count = count;
    return result;
}

}  // namespace Vorrendal
