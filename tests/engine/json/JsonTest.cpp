/*
 * Pins down the JSON layer from text to value and back. ParseJson returns a result that holds
 * either a value or an error; Find and At walk the value by pointer, the Get functions read a leaf
 * with a fallback, and Dump and DumpWire print. Ok() has to be checked before the value is used,
 * but lookups can be chained without checks, because an absent parent just gives an absent child.
 * The log sink is the one piece of global state touched here, and the test that sets it also
 * resets it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace {

using engine::Json;

// The keys are deliberately out of alphabetical order, so a container that sorts its members would
// fail at the first print.
TEST(JsonPrint, MemberOrderSurvivesBuildPrintParsePrint) {
    Json doc = Json::object();
    doc["zeta"] = 1;
    doc["alpha"] = Json{{"y", true}, {"x", nullptr}};
    doc["mid"] = Json::array({3, "b", 2.5});
    doc["beta"] = 12'345'678;
    const std::string printed = engine::Dump(doc);
    EXPECT_EQ(printed, R"({"zeta":1,"alpha":{"y":true,"x":null},"mid":[3,"b",2.5],"beta":12345678})");

    const engine::ParseResult parsed = engine::ParseJson(printed);
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(engine::Dump(*parsed.value), printed);

    const std::string wire = engine::DumpWire(*parsed.value);
    // Of the numbers here only 12345678 changes, as the others fit in seven digits.
    EXPECT_EQ(wire, R"({"zeta":1,"alpha":{"y":true,"x":null},"mid":[3,"b",2.5],"beta":1.234568E+07})");
    const engine::ParseResult reparsed = engine::ParseJson(wire);
    ASSERT_TRUE(reparsed.Ok()) << reparsed.error;
    // The wire form is stable after one pass: 1.234568E+07 parses to 12345680, which prints as the
    // same text again.
    EXPECT_EQ(engine::DumpWire(*reparsed.value), wire);
}

TEST(JsonPrint, FloatsShortestAndStillFloats) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},  // stays a float when read back
        {-0.0, "-0.0"},
        {1e21, "1e+21"},
        {1.3053e-41, "1.3053e-41"},  // nlohmann's own printer gives 17 digits here
    };
    for (const Row& row : rows) {
        EXPECT_EQ(engine::Dump(Json(row.value)), row.text);
        // Reading the text back shows why 1.0 keeps its point: as a bare 1 it would return as an
        // integer and change type on the way.
        const engine::ParseResult back = engine::ParseJson(row.text);
        ASSERT_TRUE(back.Ok());
        EXPECT_TRUE(back.value->is_number_float()) << row.text;
    }
    // JSON has no form for NaN or infinity, so both are printed as null and the text stays valid.
    EXPECT_EQ(engine::Dump(Json::array({std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity()})),
              "[null,null]");
}

TEST(JsonPrint, InvalidUtf8IsReplacedNotThrown) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xffb" would
    // be read as one escape.
    const std::string bad = "a\xff" "b";
    Json doc = Json::object();
    doc["name"] = bad;
    doc["k\xfe"] = 1;
    for (const std::string& printed : {engine::Dump(doc), engine::DumpWire(doc)}) {
        // The bad byte becomes U+FFFD, whose UTF-8 bytes are EF BF BD, in keys as well as in
        // values and from both printers.
        EXPECT_EQ(printed, "{\"name\":\"a\xEF\xBF\xBD" "b\",\"k\xEF\xBF\xBD\":1}");
        EXPECT_TRUE(engine::ParseJson(printed).Ok());
    }
}

// A lookup returns nullptr for a member that isn't there and a pointer to a null value for one
// that is null, so callers can tell the two apart.
TEST(JsonLookup, AbsentIsNotNull) {
    const engine::ParseResult parsed = engine::ParseJson(R"({"none":null,"one":1,"list":[null,2],"obj":{"k":"v"}})");
    ASSERT_TRUE(parsed.Ok());
    const Json& doc = *parsed.value;

    const Json* none = engine::Find(doc, "none");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->is_null());
    EXPECT_EQ(engine::Find(doc, "missing"), nullptr);
    EXPECT_EQ(engine::Find(doc, "NONE"), nullptr);

    const Json* list = engine::Find(doc, "list");
    ASSERT_NE(engine::At(list, 0), nullptr);
    EXPECT_TRUE(engine::At(list, 0)->is_null());
    EXPECT_EQ(engine::GetInt(engine::At(list, 1), 0), 2);
    EXPECT_EQ(engine::At(list, 2), nullptr);

    // Wrong container kinds and missing parents chain to absent.
    EXPECT_EQ(engine::Find(list, "0"), nullptr);
    // An index into an object and a name looked up in an array or a number count as absent, not as
    // errors.
    EXPECT_EQ(engine::At(doc, 0), nullptr);
    EXPECT_EQ(engine::Find(engine::Find(doc, "one"), "k"), nullptr);
    EXPECT_EQ(engine::Find(engine::Find(doc, "missing"), "k"), nullptr);
    EXPECT_EQ(engine::GetString(engine::Find(engine::Find(doc, "obj"), "k"), ""), "v");

    const engine::MaybeJson absent;
    // A MaybeJson built from a JSON null holds a value, whereas a default one is empty.
    const engine::MaybeJson null = Json(nullptr);
    EXPECT_TRUE(null.has_value());
    EXPECT_EQ(engine::Find(absent, "none"), nullptr);
    EXPECT_EQ(engine::At(absent, 0), nullptr);
    // Both overloads lead to the very same node, so a lookup points into the document rather than
    // copying, and its result is good only as long as the document lives.
    EXPECT_EQ(engine::Find(parsed.value, "one"), engine::Find(doc, "one"));
    // Looking up missing names has added no members.
    EXPECT_EQ(doc.size(), 4u);
}

// A fallback replaces a value of the wrong type, with no conversion: "3" is not the number 3, and
// 1 is not true. Numbers do convert among themselves, so 2.75 read as an int is 2.
TEST(JsonTypedRead, WrongTypesGiveTheFallback) {
    struct Row {
        const char* json;
        int asInt;          // fallback 7
        float asFloat;      // fallback 0.5
        bool asBool;        // fallback true
        const char* asText; // fallback "fb"
    };
    const Row rows[] = {
        {"1", 1, 1.0f, true, "fb"},
        {"0", 0, 0.0f, true, "fb"},  // a number is not a boolean
        {"2.75", 2, 2.75f, true, "fb"},
        {"false", 7, 0.5f, false, "fb"},
        {"true", 7, 0.5f, true, "fb"},
        {"\"3\"", 7, 0.5f, true, "3"},
        {"\"true\"", 7, 0.5f, true, "true"},
        {"null", 7, 0.5f, true, "fb"},
        {"[1]", 7, 0.5f, true, "fb"},
        {"{\"a\":1}", 7, 0.5f, true, "fb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const engine::ParseResult parsed = engine::ParseJson(row.json);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        const Json* v = &*parsed.value;
        EXPECT_EQ(engine::GetInt(v, 7), row.asInt);
        EXPECT_EQ(engine::GetFloat(v, 0.5f), row.asFloat);
        // With true as the fallback, only the row holding false proves that a boolean is really
        // read; the row holding true would pass either way.
        EXPECT_EQ(engine::GetBool(v, true), row.asBool);
        EXPECT_EQ(engine::GetString(v, "fb"), row.asText);
    }
    // A null pointer, as a failed lookup returns, gives the fallback as well.
    EXPECT_EQ(engine::GetBool(nullptr, false), false);
    EXPECT_EQ(engine::GetString(nullptr, "fb"), "fb");
}

TEST(JsonParse, MalformedTextsGiveErrors) {
    // These include forms other parsers let through, such as comments, NaN and trailing commas,
    // and 1e400, which no double can hold. The last text is built with its length of 7, because a
    // plain literal would end at the NUL inside it.
    const std::string texts[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":}",
        "{\"a\" 1}",
        "{\"a\":1}}",
        "nul",
        "\"abc",
        "1 2",
        "[01]",
        "NaN",
        "'single'",
        "[1e400]",
        "[\"\\x\"]",
        "[\"a\xff" "b\"]",
        "// comment\n1",
        std::string("[1,\0 2]", 7),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const engine::ParseResult parsed = engine::ParseJson(text);
        EXPECT_FALSE(parsed.Ok());
        EXPECT_FALSE(parsed.value.has_value());
        EXPECT_NE(parsed.error, "");
    }
    // Ok() means that a value was parsed, and that value may well be null. Space around it is
    // allowed.
    const engine::ParseResult ok = engine::ParseJson(" null ");
    ASSERT_TRUE(ok.Ok());
    EXPECT_TRUE(ok.value->is_null());
}

TEST(JsonParse, ErrorsSayWhereWithoutRepeatingTheInput) {
    // A raw control character is not allowed in a string, so parsing fails just after the text has
    // been read, the very spot a parser's message tends to quote. The error gives the position
    // only, so logging it doesn't spread the contents.
    const engine::ParseResult parsed = engine::ParseJson("{\"token\":\"hunter2\x01\"}");
    ASSERT_FALSE(parsed.Ok());
    EXPECT_NE(parsed.error.find("line 1, column"), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find("hunter2"), std::string::npos) << parsed.error;
}

TEST(JsonParse, NestingLimitIs128) {
    // Depth counts open containers: arrays(2) is [[]], and objects(2) is {"a":{"a":1}}.
    const auto arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto objects = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        text += std::string(depth, '}');
        return text;
    };
    EXPECT_TRUE(engine::ParseJson(arrays(128)).Ok());
    EXPECT_TRUE(engine::ParseJson(objects(128)).Ok());
    // Arrays and objects count toward the same limit: the mixed text is one array, one object and
    // 128 arrays, 130 deep. The million open brackets must be stopped by the limit, long before
    // the missing ends are noticed, so the error has to name 128.
    for (const std::string& deep : {arrays(129), objects(129), "[1,{\"a\":" + arrays(128) + "}]",
                                    std::string(1'000'000, '[')}) {
        const engine::ParseResult parsed = engine::ParseJson(deep);
        EXPECT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.error.find("128"), std::string::npos) << parsed.error;
    }
}

// A repeated key is reported where it sits; the member keeps its first place and the last value.
TEST(JsonParse, DuplicatedKeysAreReportedWithTheirPath) {
    struct Row {
        const char* text;
        std::vector<std::string> where;
        const char* reprinted;
    };
    const Row rows[] = {
        {R"({"a":1,"b":2})", {}, R"({"a":1,"b":2})"},
        {R"({"a":1,"b":2,"a":3})", {"a"}, R"({"a":3,"b":2})"},
        {R"({"levels":[{"N":1},{"N":2,"N":2}]})", {"levels[1].N"}, R"({"levels":[{"N":1},{"N":2}]})"},
        {R"({"x":{"y":[0,{"z":1,"z":{}}]},"x":0})", {"x.y[1].z", "x"}, R"({"x":0})"},
        {R"({"k\u0001é":1,"k\u0001é":2})", {"k???"}, R"({"k\u0001é":2})"},
        // The same key in two objects is no duplicate.
        {R"([{"a":1},{"a":2}])", {}, R"([{"a":1},{"a":2}])"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const engine::ParseResult parsed = engine::ParseJson(row.text);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        EXPECT_EQ(parsed.duplicateKeys, row.where);
        EXPECT_EQ(parsed.duplicateKeyCount, row.where.size());
        EXPECT_EQ(engine::Dump(*parsed.value), row.reprinted);
    }
    // Many repeats are counted, a few listed; and a large object is read in linear time.
    std::string many = "{";
    // i % 100000 gives each key twice, so there are 100000 repeats. The "end" member takes up the
    // last comma and makes 100001 distinct keys.
    for (int i = 0; i < 200'000; ++i) many += "\"k" + std::to_string(i % 100'000) + "\":0,";
    many += "\"end\":1}";
    const engine::ParseResult parsed = engine::ParseJson(many);
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(parsed.duplicateKeyCount, 100'000u);
    EXPECT_EQ(parsed.duplicateKeys.size(), engine::kJsonDuplicatesListed);
    // Repeats are listed in the order they are met, and the first comes at i = 100000, which is k0
    // again.
    EXPECT_EQ(parsed.duplicateKeys.front(), "k0");
    EXPECT_EQ(parsed.value->size(), 100'001u);
}

TEST(JsonParse, FallbackWithAnErrorLine) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so it must be taken out before this function returns.
    // Only errors are kept, which lets the count below ignore other log output.
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) lines.emplace_back(text);
    });
    const Json good = engine::ParseJsonOr(R"({"a":1})", Json::object(), "the bot list");
    const Json bad = engine::ParseJsonOr(R"({"a":)", Json{{"fallback", true}}, "the bot list");
    // Reset before the checks, since a failed ASSERT leaves the function at once.
    engine::Log::SetSink({});

    EXPECT_EQ(engine::Dump(good), R"({"a":1})");
    EXPECT_EQ(engine::Dump(bad), R"({"fallback":true})");
    // One line for two calls: the good text logs no error, and the bad one logs a single line with
    // the caller's description in it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the bot list"), std::string::npos) << lines[0];
}

}  // namespace
