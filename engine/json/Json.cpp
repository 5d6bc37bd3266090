/*
 * Turns JSON text into a Json tree and prints trees back to text. ParseJson runs the library's
 * event parser into DocumentBuilder, which keeps a stack of open containers and ends with either a
 * filled root or an error text. The lookups return pointers and the typed reads accept null, so a
 * chain of them over an absent member ends in the fallback. Both printed forms share one recursive
 * walk and differ in how AppendNumber writes numbers. The one state kept between calls is a
 * per-thread parse count.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/NumberRule.h"

namespace engine {

namespace {

// Builds the document from the parser's events, refusing nesting deeper than the limit. The
// parser itself is iterative, so deep input costs no stack.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Writes straight into the caller's root, which must outlive the builder. A refused text
    // leaves that root half built, so ParseJson moves it out on success alone.
    explicit DocumentBuilder(Json& root) : root_(root) {}

    bool null() {
        Put(nullptr);
        return true;
    }
    bool boolean(bool v) {
        Put(v);
        return true;
    }
    bool number_integer(number_integer_t v) {
        Put(v);
        return true;
    }
    bool number_unsigned(number_unsigned_t v) {
        Put(v);
        return true;
    }
    bool number_float(number_float_t v, const string_t&) {
        Put(v);
        return true;
    }
    bool string(string_t& v) {
        Put(std::move(v));
        return true;
    }
    bool binary(binary_t&) { return true; }  // never produced by JSON text

    bool start_object(std::size_t) { return Open(Json::object()); }
    // Held until the value's own event, when Put or Open reads it. A nested object may overwrite
    // it freely, because by then its own container has been placed in the parent.
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const Json::exception& ex) {
        error_ = ex.what();
        // Drop the library's error id prefix and the echo of the bad token: input can hold
        // anything (tokens of a payload) and the error ends up in the log.
        if (error_.starts_with("[json.exception.")) {
            const std::size_t close = error_.find("] ");
            if (close != std::string::npos) error_.erase(0, close + 2);
        }
        const std::size_t echo = error_.find("; last read: '");
        if (echo != std::string::npos) {
            // Searched from the end, so a token that itself contains this text cannot end the cut
            // early. "; last read: 'ab'; expected ']'" becomes "; expected ']'"; with no such
            // clause everything from the echo on goes.
            const std::size_t expected = error_.rfind("'; expected ");
            error_.erase(echo, expected != std::string::npos && expected > echo ? expected + 1 - echo
                                                                                 : std::string::npos);
        }
        return false;
    }

    const std::string& Error() const { return error_; }
    std::vector<std::string> TakeDuplicates() { return std::move(duplicates_); }
    std::size_t DuplicateCount() const { return duplicateCount_; }

private:
    // One open container; for an object, where each key sits, so a member is placed without a
    // walk over the ones before it and a repeated key is seen.
    struct Frame {
        // Points into the parent's storage. It stays valid because an outer container does not
        // grow while an inner one is open.
        Json* node;
        std::string part;  // ".key" or "[index]" within its parent
        // Key to index in the member list; an index survives the list's reallocation where a
        // pointer would not. Unused for arrays.
        std::unordered_map<std::string, std::size_t> keys;
    };

    // Places a value as the root, at the end of the open array, or under key_ in the open object.
    // Returns its final address, which Open needs for the new frame.
    template <class V> Json* Put(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Frame& frame = open_.back();
        Json& parent = *frame.node;
        if (parent.is_array()) {
            parent.push_back(Json(std::forward<V>(v)));
            return &parent.back();
        }
        // Our own object under construction. A repeated key keeps its first place and takes the
        // last value.
        auto& members = parent.get_ref<Json::object_t&>();
        // The current size is the index a new member will get. For {"a":1,"b":2,"a":3}, a maps to
        // 0 and b to 1; the second a finds 0, and the result is {"a":3,"b":2}.
        const auto [at, fresh] = frame.keys.try_emplace(key_, members.size());
        if (fresh) {
            members.emplace_back(key_, Json(std::forward<V>(v)));
            return &members.back().second;
        }
        NoteDuplicate();
        Json& slot = std::next(members.begin(), static_cast<std::ptrdiff_t>(at->second))->second;
        // Replaces the earlier value whole, so repeated objects are not merged:
        // {"a":{"x":1},"a":{"y":2}} gives {"a":{"y":2}}.
        slot = Json(std::forward<V>(v));
        return &slot;
    }

    // Joins the parts of the open frames and the repeated key: "", ".levels", "[3]" and ".Number"
    // give "levels[3].Number" once the leading dot is gone. Past the list's limit just the count
    // grows.
    void NoteDuplicate() {
        if (duplicates_.size() < kJsonDuplicatesListed) {
            std::string path;
            for (const Frame& frame : open_) path += frame.part;
            path += PathKey(key_);
            if (path.starts_with(".")) path.erase(0, 1);
            duplicates_.push_back(std::move(path));
        }
        ++duplicateCount_;
    }

    // A key as a path shows: short, with bytes outside plain ASCII as '?'.
    static std::string PathKey(const std::string& key) {
        constexpr std::size_t kMax = 64;
        std::string out = ".";
        for (std::size_t i = 0; i < key.size() && i < kMax; ++i) {
            const auto c = static_cast<unsigned char>(key[i]);
            out += (c < 0x20 || c >= 0x7f) ? '?' : static_cast<char>(c);
        }
        if (key.size() > kMax) out += "...";
        return out;
    }

    // Refuses a container when 128 are already open. The parser does not call parse_error when a
    // handler returns false, so the error text is set here.
    bool Open(Json container) {
        if (open_.size() >= kJsonMaxDepth) {
            error_ = "nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels";
            return false;
        }
        // Taken before Put, while the array's size still equals the new element's index.
        std::string part;
        if (!open_.empty())
            part = open_.back().node->is_array() ? "[" + std::to_string(open_.back().node->size()) + "]"
                                                 : PathKey(key_);
        Json* placed = Put(std::move(container));
        open_.push_back(Frame{placed, std::move(part), {}});
        return true;
    }

    // The parser matches brackets before it reports an end, so there is a frame to pop.
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Frame> open_;  // only the innermost open container is ever appended to
    std::string key_;
    std::string error_;
    std::vector<std::string> duplicates_;
    std::size_t duplicateCount_ = 0;

};

enum class NumberStyle { Shortest, Wire };

// Expects a finite value. 3.0 comes out of to_chars as "3" and gets ".0"; 1e+30 already has an 'e'
// and stays. The shortest form of a double is at most 24 characters, so the buffer cannot run out.
void AppendShortest(std::string& out, double v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
    // Keep it a float when read back.
    if (std::string_view(buf, static_cast<std::size_t>(end - buf)).find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

template <class I> void AppendInteger(std::string& out, I v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void AppendNumber(std::string& out, const Json& v, NumberStyle style) {
    if (style == NumberStyle::Wire) {
        // Narrowed before the finite test, so 1E+39, which fits a double but not a float, prints
        // as null.
        const float f = static_cast<float>(v.get<double>());
        // JSON has no infinities or NaN; the library prints them as null too.
        out += std::isfinite(f) ? FormatWireNumber(f) : "null";
        return;
    }
    // Tested first because is_number_integer is true for unsigned values too, and one above the
    // signed maximum would come out negative.
    if (v.is_number_unsigned()) {
        AppendInteger(out, v.get<Json::number_unsigned_t>());
    } else if (v.is_number_integer()) {
        AppendInteger(out, v.get<Json::number_integer_t>());
    } else {
        const double d = v.get<double>();
        if (std::isfinite(d))
            AppendShortest(out, d);
        else
            out += "null";
    }
}

void AppendString(std::string& out, const Json& text) {
    out += text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Recurses once per nesting level. Parsed trees are bounded by kJsonMaxDepth; for a tree built in
// code the caller sets the depth.
void Print(std::string& out, const Json& v, NumberStyle style) {
    switch (v.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : v.get_ref<const Json::object_t&>()) {
            if (!first) out += ',';
            first = false;
            AppendString(out, Json(key));
            out += ':';
            Print(out, member, style);
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& element : v) {
            if (!first) out += ',';
            first = false;
            Print(out, element, style);
        }
        out += ']';
        break;
    }
    case Json::value_t::string:
        AppendString(out, v);
        break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        AppendNumber(out, v, style);
        break;
    default:  // null, booleans, and the library's binary and discarded values
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
        break;
    }
}

std::string PrintAll(const Json& value, NumberStyle style) {
    std::string out;
    Print(out, value, style);
    return out;
}

thread_local uint64_t tParses = 0;

}  // namespace

uint64_t ParseJsonCallsOnThisThread() { return tParses; }

// Counts the text before reading it, so refused texts count as well. On failure value stays absent
// and the partial tree is dropped.
ParseResult ParseJson(std::string_view text) {
    ++tParses;
    Json root;
    DocumentBuilder builder(root);
    ParseResult result;
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
        result.value = std::move(root);
        result.duplicateKeys = builder.TakeDuplicates();
        result.duplicateKeyCount = builder.DuplicateCount();
    } else
        result.error = builder.Error().empty() ? "malformed JSON" : builder.Error();
    return result;
}

Json ParseJsonOr(std::string_view text, Json fallback, std::string_view what) {
    ParseResult parsed = ParseJson(text);
    if (parsed.Ok()) return std::move(*parsed.value);
    Log::Error("JSON: " + std::string(what) + " is not valid JSON (" + parsed.error + "); using the default");
    return fallback;
}

// Walks the members in order, so the cost grows with the object. The pointer refers into the
// object and lasts until that object is changed or destroyed.
const Json* Find(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (const auto& member : object.get_ref<const Json::object_t&>())
        if (member.first == key) return &member.second;
    return nullptr;
}

const Json* Find(const Json* object, std::string_view key) { return object ? Find(*object, key) : nullptr; }

const Json* Find(const MaybeJson& object, std::string_view key) {
    return object ? Find(*object, key) : nullptr;
}

const Json* At(const Json& array, std::size_t index) {
    if (!array.is_array() || index >= array.size()) return nullptr;
    return &array.get_ref<const Json::array_t&>()[index];
}

const Json* At(const Json* array, std::size_t index) { return array ? At(*array, index) : nullptr; }

const Json* At(const MaybeJson& array, std::size_t index) { return array ? At(*array, index) : nullptr; }

// Goes through a 32-bit float even for integers, so 16777217 reads as 16777216.
int GetInt(const Json* value, int fallback) {
    return value && value->is_number() ? ReadWireInt(value->get<double>()) : fallback;
}

float GetFloat(const Json* value, float fallback) {
    return value && value->is_number() ? static_cast<float>(value->get<double>()) : fallback;
}

bool GetBool(const Json* value, bool fallback) {
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string GetString(const Json* value, std::string fallback) {
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

std::string Dump(const Json& value) { return PrintAll(value, NumberStyle::Shortest); }

std::string DumpWire(const Json& value) { return PrintAll(value, NumberStyle::Wire); }

}  // namespace engine
