/*
 * Checks the mapping between plain structs and JSON text, where a struct names its fields once in
 * a static JsonFields. FieldsToText and FieldsToJson write a struct; FieldsFromText fills an
 * existing one and returns a list of problems, empty when there are none. The claimed-reward tests
 * take a struct's text through the object model and its wire printer and back. The FieldSerializer
 * tests cover field kinds, float digits, number conversion, and what the target keeps when a
 * member is missing or of the wrong type.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/FieldSerializer.h"
#include "engine/json/Json.h"

namespace {

using engine::FieldProblems;
using engine::Json;

// A chest reward and the record its claimed rewards are stored as, in the game's field order.
enum class RewardType { None = 0, Recipe = 1, Booster = 2, unlimitedLives = 3, PiggyGems = 4, Gems = 5 };
enum class BoosterType { None = 0, InGameBooster = 1, PreGameBooster = 2, Random = 3 };
enum class InGameBooster { First = 0, Last = 5 };
enum class PreGameBooster { First = 0, Last = 2 };

// Tests fill this by position in braces, so the order of the members matters to them as well as
// the order of the visits. An empty {} for an enum gives the value 0, here None or First.
struct Reward {
    RewardType rewardType = RewardType::None;
    BoosterType boosterType = BoosterType::None;
    InGameBooster igbBooster = InGameBooster::First;
    PreGameBooster pgbBooster = PreGameBooster::First;
    int quantity = 0;
    std::string recipeName;

    bool operator==(const Reward&) const = default;

    // Self is deduced, so one list can serve a const object being written and a mutable one being
    // read. The order of the visits is the order of the members in the text, and the strings are
    // the stored names: changing either changes the text expected below.
    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("rewardType", self.rewardType);
        visit("boosterType", self.boosterType);
        visit("igbBooster", self.igbBooster);
        visit("pgbBooster", self.pgbBooster);
        visit("quantity", self.quantity);
        visit("recipeName", self.recipeName);
    }
};

// The wrapper gives the array a member name, which is also where the problem paths below begin, as
// in claimedRewardArray[0].quantity.
struct ClaimedRewards {
    std::vector<Reward> claimedRewardArray;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("claimedRewardArray", self.claimedRewardArray);
    }
};

TEST(ClaimedRewardText, SerializerThenObjectModelThenSerializer) {
    ClaimedRewards claimed;
    claimed.claimedRewardArray = {
        {RewardType::Gems, BoosterType::None, InGameBooster::First, PreGameBooster::First, 10'000'000, ""},
        {RewardType::Booster, BoosterType::InGameBooster, InGameBooster::Last, PreGameBooster::First, 2, ""},
        {RewardType::Recipe, BoosterType::None, InGameBooster::First, PreGameBooster::First, 0, "Ramen"},
    };
    // Enums are written as their numbers, so RewardType::Gems becomes 5 and InGameBooster::Last
    // becomes 5. The quantity is still printed whole here, as 10000000.
    const std::string stored = engine::FieldsToText(claimed);
    EXPECT_EQ(stored,
              R"({"claimedRewardArray":[)"
              R"({"rewardType":5,"boosterType":0,"igbBooster":0,"pgbBooster":0,"quantity":10000000,"recipeName":""},)"
              R"({"rewardType":2,"boosterType":1,"igbBooster":5,"pgbBooster":0,"quantity":2,"recipeName":""},)"
              R"({"rewardType":1,"boosterType":0,"igbBooster":0,"pgbBooster":0,"quantity":0,"recipeName":"Ramen"}]})");

    // Out to the server under "3:1", back, and stored again as the object model prints it.
    const engine::ParseResult parsed = engine::ParseJson(stored);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    const Json* rewards = engine::Find(parsed.value, "claimedRewardArray");
    ASSERT_NE(rewards, nullptr);
    // The payload is an array of one object with one member, [{"3:1":[...]}]. DumpWire applies the
    // server's number form at any depth, down to the quantities inside the rewards.
    const std::string payload = engine::DumpWire(Json::array({Json{{"3:1", *rewards}}}));
    const engine::ParseResult reply = engine::ParseJson(payload);
    ASSERT_TRUE(reply.Ok()) << reply.error;
    const Json& element = *engine::At(reply.value, 0);
    // front() on an object gives the value of its first member, so the rewards come out without
    // looking up "3:1". They are then put back under the name the struct expects.
    const std::string restored = engine::DumpWire(Json{{"claimedRewardArray", element.front()}});
    // Proves that the text really went through the wire form; without this check the equality
    // below would also hold for plain digits. 1E+07 reads back as exactly 10000000, so no quantity
    // is lost.
    EXPECT_NE(restored.find(R"("quantity":1E+07)"), std::string::npos) << restored;

    ClaimedRewards readBack;
    EXPECT_EQ(engine::FieldsFromText(restored, readBack), FieldProblems{});
    EXPECT_EQ(readBack.claimedRewardArray, claimed.claimedRewardArray);

    // Past the float's exact range the server's copy differs, by its rule.
    ClaimedRewards large;
    large.claimedRewardArray = {{RewardType::PiggyGems, {}, {}, {}, 12'345'678, ""}};
    const engine::ParseResult largeParsed = engine::ParseJson(engine::FieldsToText(large));
    ASSERT_TRUE(largeParsed.Ok());
    ClaimedRewards largeBack;
    // FieldsToText keeps 12345678 whole. DumpWire cuts it to seven digits, 1.234568E+07, and the
    // serializer then reads just what that text says, 12345680.
    EXPECT_EQ(engine::FieldsFromText(engine::DumpWire(*largeParsed.value), largeBack), FieldProblems{});
    ASSERT_EQ(largeBack.claimedRewardArray.size(), 1u);
    EXPECT_EQ(largeBack.claimedRewardArray[0].quantity, 12'345'680);
}

// Reading goes on after a bad field, so one text can yield several problems. The lists are
// compared whole, which fixes their order too: by element, then by field. A member the struct
// doesn't know is no problem.
TEST(ClaimedRewardText, BadFieldsAreReportedWithPaths) {
    struct Row {
        const char* text;
        FieldProblems problems;
    };
    const Row rows[] = {
        {R"({"claimedRewardArray":[{"quantity":"many"}]})", {"claimedRewardArray[0].quantity: expected a number"}},
        {R"({"claimedRewardArray":[{"rewardType":5},{"rewardType":"Gems","quantity":true,"recipeName":7}]})",
         {"claimedRewardArray[1].rewardType: expected a number", "claimedRewardArray[1].quantity: expected a number",
          "claimedRewardArray[1].recipeName: expected a text"}},
        {R"({"claimedRewardArray":{"quantity":1}})", {"claimedRewardArray: expected an array"}},
        {R"({"claimedRewardArray":[3,null]})",
         {"claimedRewardArray[0]: expected an object", "claimedRewardArray[1]: expected an object"}},
        {R"([])", {"expected an object"}},
        {R"({"claimedRewardArray":[],"unknown":{"x":1}})", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ClaimedRewards readBack;
        EXPECT_EQ(engine::FieldsFromText(row.text, readBack), row.problems);
    }

    ClaimedRewards untouched;
    untouched.claimedRewardArray = {{RewardType::Gems, {}, {}, {}, 5, ""}};
    // Malformed text gives a single problem and leaves the target alone, unlike a wrong type,
    // which still lets the other fields be read. The reward put in beforehand must still be there.
    const FieldProblems problems = engine::FieldsFromText(R"({"claimedRewardArray":[{"quantity":}]})", untouched);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("malformed JSON: ")) << problems[0];
    EXPECT_EQ(untouched.claimedRewardArray.size(), 1u);
}

// The fixed underlying type makes any value from 0 to 255 valid to hold, even one without a name,
// which the round trip relies on with 200.
enum class Mood : std::uint8_t { Calm = 1, Busy = 2 };

struct Inner {
    int level = 1;
    std::vector<std::string> tags;

    bool operator==(const Inner&) const = default;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("level", self.level);
        visit("tags", self.tags);
    }
};

// Several defaults are neither zero nor empty, so a field that was kept can be told from one that
// was reset to nothing.
struct Sample {
    int count = 3;
    std::int64_t big = 0;
    float ratio = 0.25f;
    double precise = 0;
    bool enabled = true;
    std::string name = "default";
    Mood mood = Mood::Calm;
    Inner inner;
    std::vector<int> scores;
    std::vector<Inner> history;
    // vector<bool> hands out proxy objects instead of bool references, so its elements can't be
    // read in place as those of the other lists can.
    std::vector<bool> flags;

    bool operator==(const Sample&) const = default;

    template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
        visit("count", self.count);
        visit("big", self.big);
        visit("ratio", self.ratio);
        visit("precise", self.precise);
        visit("enabled", self.enabled);
        visit("name", self.name);
        visit("mood", self.mood);
        visit("inner", self.inner);
        visit("scores", self.scores);
        visit("history", self.history);
        visit("flags", self.flags);
    }
};

// The number values mark limits: 12345678 stays whole where the wire form would round it, and 2^40
// needs more than 32 bits. The float 0.1f must print as 0.1, not as the longer digits it has once
// widened to double.
TEST(FieldSerializer, EveryKindOfFieldRoundTrips) {
    Sample sample;
    sample.count = 12'345'678;
    sample.big = std::int64_t{1} << 40;
    sample.ratio = 0.1f;
    sample.precise = 0.1;
    sample.enabled = false;
    sample.name = "Zoë \"quoted\"";
    sample.mood = static_cast<Mood>(200);  // no name, still read back as it was
    sample.inner = {4, {"a", "b"}};
    sample.scores = {1, -2};
    sample.history = {{2, {}}, {3, {"c"}}};
    sample.flags = {true, false};

    const std::string text = engine::FieldsToText(sample);
    EXPECT_EQ(text, R"({"count":12345678,"big":1099511627776,"ratio":0.1,"precise":0.1,"enabled":false,)"
                    R"("name":"Zoë \"quoted\"","mood":200,"inner":{"level":4,"tags":["a","b"]},"scores":[1,-2],)"
                    R"("history":[{"level":2,"tags":[]},{"level":3,"tags":["c"]}],"flags":[true,false]})");
    // A default Sample differs from sample in every field, so the equality at the end fails if
    // even one of them is not read.
    Sample back;
    back.scores = {9, 9, 9};  // a list read replaces what was there
    EXPECT_EQ(engine::FieldsFromText(text, back), FieldProblems{});
    EXPECT_EQ(back, sample);
}

TEST(FieldSerializer, FloatsPrintShortestAndReadBackExactly) {
    struct Row {
        float value;
        const char* text;  // nullptr: only the exact read back is asserted
    };
    const Row rows[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {16777216.0f, "16777216.0"},
        {3.14159274f, "3.1415927"},
        {1e-45f, "1e-45"},
        {FLT_MAX, "3.4028235e+38"},
        {1.3053e-41f, "1.3053e-41"},
        // Its shortest text, read as a double and then a float, lands on a neighbour.
        {7.038531e-26f, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Sample sample;
        sample.ratio = row.value;
        // The digits are checked on the member alone, and the read back below goes through the
        // whole text.
        const Json json = engine::FieldsToJson(sample);
        if (row.text) {
            EXPECT_EQ(engine::Dump(*engine::Find(json, "ratio")), row.text);
        }
        Sample back;
        EXPECT_EQ(engine::FieldsFromText(engine::FieldsToText(sample), back), FieldProblems{});
        // Compares bits, since == would take -0.0 for 0.0.
        EXPECT_EQ(std::memcmp(&back.ratio, &row.value, sizeof(float)), 0) << back.ratio;
    }
}

// A fraction is cut toward zero, so -12.7 gives -12, and a number out of range stops at the
// nearest limit. 4294967296 is 2^32, which would become 0 if only its low 32 bits were kept. None
// of this counts as a problem.
TEST(FieldSerializer, IntFieldsTakeAnyNumberForm) {
    struct Row {
        const char* count;
        int expected;
    };
    const Row rows[] = {
        {"1E+07", 10'000'000},
        {"1.234568E+07", 12'345'680},
        {"16777217", 16'777'217},  // exact: the serializer is not the server's float rule
        {"12.7", 12},
        {"-12.7", -12},
        {"3E+09", std::numeric_limits<int>::max()},
        {"-3E+09", std::numeric_limits<int>::min()},
        {"4294967296", std::numeric_limits<int>::max()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        Sample back;
        EXPECT_EQ(engine::FieldsFromText(std::string(R"({"count":)") + row.count + "}", back), FieldProblems{});
        EXPECT_EQ(back.count, row.expected);
    }
    // The same rule holds for other widths: 1E+19 is above the 64-bit maximum of about 9.22E+18
    // and stops there. An enum is read as a number too, so 2.9 is cut to 2, which is Busy.
    Sample wide;
    EXPECT_EQ(engine::FieldsFromText(R"({"big":1E+19,"mood":2.9})", wide), FieldProblems{});
    EXPECT_EQ(wide.big, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(wide.mood, Mood::Busy);
}

TEST(FieldSerializer, MissingKeepsWrongTypeKeepsAndIsReported) {
    Sample back;
    const FieldProblems problems = engine::FieldsFromText(
        R"({"count":"x","ratio":0.5,"enabled":1,"mood":"Busy","inner":{"level":4,"tags":"a"},)"
        R"("scores":[1,"2",3],"flags":[true,null],"extra":true})",
        back);
    // A wrong type inside a nested struct or list is reported with its full path, and the fields
    // beside it are still read. The unknown member "extra" is passed over in silence.
    EXPECT_EQ(problems, (FieldProblems{"count: expected a number", "enabled: expected a boolean",
                                       "mood: expected a number", "inner.tags: expected an array",
                                       "scores[1]: expected a number", "flags[1]: expected a boolean"}));
    // Starts from the defaults, so count, enabled, mood and the absent name must have kept theirs.
    Sample expected;
    expected.ratio = 0.5f;
    expected.inner.level = 4;
    // A bad list element holds its place with a zero value, so those after it keep their index:
    // [1,"2",3] becomes 1, 0, 3.
    expected.scores = {1, 0, 3};
    expected.flags = {true, false};
    EXPECT_EQ(back, expected);
}

}  // namespace
