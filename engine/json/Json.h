#pragma once
// JSON for saves and server payloads: nlohmann's insertion-ordered object model, with a parse,
// lookups, typed reads and printing that never throw on bad input.
//
// Input is never read with operator[] (it inserts) or value() (it throws on a wrong type); use
// Find/At and the Get* reads below. Printing replaces invalid UTF-8 instead of throwing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// A JSON value that may be absent (a notice's optional payload, a reply without data). An
// empty MaybeJson is absent; a JSON null is a value.
using MaybeJson = std::optional<Json>;

// Deeper input is refused instead of being built.
inline constexpr std::size_t kJsonMaxDepth = 128;

struct ParseResult {
    MaybeJson value;    // absent when the text did not parse
    std::string error;  // why, with line and column; empty on success
    // A key met again in the same object keeps its first place and takes the last value; where
    // that happened ("levels[3].Number", unprintable bytes as '?'), the first few of the count.
    std::vector<std::string> duplicateKeys;
    std::size_t duplicateKeyCount = 0;

    bool Ok() const { return value.has_value(); }
};

inline constexpr std::size_t kJsonDuplicatesListed = 10;

ParseResult ParseJson(std::string_view text);
// How many texts ParseJson has read on the calling thread (work that must stay off the main thread).
uint64_t ParseJsonCallsOnThisThread();
// The parsed value, or the fallback after an error line naming what was being read.
Json ParseJsonOr(std::string_view text, Json fallback, std::string_view what);

// Lookups. Absent (not an object or array, no such member or index, or no value at all) gives
// nullptr; a member holding null gives a pointer to that null.
const Json* Find(const Json& object, std::string_view key);
const Json* Find(const Json* object, std::string_view key);
const Json* Find(const MaybeJson& object, std::string_view key);
const Json* At(const Json& array, std::size_t index);
const Json* At(const Json* array, std::size_t index);
const Json* At(const MaybeJson& array, std::size_t index);

// Typed reads: the fallback stands for an absent value and for one of another type. Pass 0 and
// false to read as the server does (a text read as a number is 0).
int GetInt(const Json* value, int fallback);  // any number, by the server's number rule
float GetFloat(const Json* value, float fallback);
bool GetBool(const Json* value, bool fallback);  // JSON booleans only
std::string GetString(const Json* value, std::string fallback);  // JSON strings only

// Compact printing in insertion order. Ints print plain, floats as the shortest text that reads
// back to the same double.
std::string Dump(const Json& value);
// The server's form: every number by the number rule (12345678 -> 1.234568E+07).
std::string DumpWire(const Json& value);

}  // namespace engine
