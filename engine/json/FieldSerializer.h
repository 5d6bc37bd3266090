#pragma once
// The field serializer: a record names its fields once, in declaration order, and is written to
// and read from JSON through that one list.
//
//   struct Reward {
//       RewardType rewardType = RewardType::None;
//       int quantity = 0;
//       std::string recipeName;
//
//       template <class Self, class Visit> static void JsonFields(Self& self, Visit& visit) {
//           visit("rewardType", self.rewardType);
//           visit("quantity", self.quantity);
//           visit("recipeName", self.recipeName);
//       }
//   };
//
// Self is the record, const while writing. A field is a bool, an integer, a float or double, a
// std::string, an enum (as its number, any value read back unchanged), a record, or a std::vector
// of these.
//
// Writing: integers print plain, floats as the shortest text that reads back to the same float.
// Reading never throws and returns its problems: a missing member leaves the field as it was, a
// member of the wrong type leaves it too and is reported with its path
// ("claimedRewardArray[1].quantity: expected a number"), unknown members are ignored, and an
// integer field takes any number, truncated toward zero and clamped to its range (1E+07, 12.7).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/NumberRule.h"

namespace engine {

using FieldProblems = std::vector<std::string>;

namespace field_detail {

struct AnyVisit {
    template <class T> void operator()(std::string_view, T&) {}
};

}  // namespace field_detail

template <class R>
concept JsonRecord = requires(R& record, field_detail::AnyVisit& visit) { R::JsonFields(record, visit); };

namespace field_detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

// The double whose shortest text is the float's shortest text, so printing stays short.
Json FloatToJson(float value);
void Report(FieldProblems& problems, const std::string& path, std::string_view what);
std::string MemberPath(const std::string& path, std::string_view name);
std::string ElementPath(const std::string& path, std::size_t index);

template <class T> Json ToJson(const T& value);

class Writer {
public:
    explicit Writer(Json& object) : object_(object) {}
    template <class T> void operator()(std::string_view name, const T& field) {
        object_[std::string(name)] = ToJson(field);
    }

private:
    Json& object_;
};

template <class T> Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::integral<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (IsVector<T>::value) {
        Json list = Json::array();
        for (const typename T::value_type& element : value) list.push_back(ToJson(element));
        return list;
    } else {
        static_assert(JsonRecord<T>, "a field is a bool, number, enum, std::string, record or std::vector of these");
        Json object = Json::object();
        Writer writer(object);
        T::JsonFields(value, writer);
        return object;
    }
}

template <std::integral I> bool ReadInteger(const Json& value, I& out) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        out = SaturatingCast<I>(value.get<Json::number_integer_t>());
        return true;
    case Json::value_t::number_unsigned:
        out = SaturatingCast<I>(value.get<Json::number_unsigned_t>());
        return true;
    case Json::value_t::number_float:
        out = SaturatingTruncate<I>(value.get<double>());
        return true;
    default:
        return false;
    }
}

template <class T> void FromJson(const Json& value, const std::string& path, T& field, FieldProblems& problems);

class Reader {
public:
    Reader(const Json& object, const std::string& path, FieldProblems& problems)
        : object_(object), path_(path), problems_(problems) {}
    template <class T> void operator()(std::string_view name, T& field) {
        if (const Json* member = Find(object_, name)) FromJson(*member, MemberPath(path_, name), field, problems_);
    }

private:
    const Json& object_;
    const std::string& path_;
    FieldProblems& problems_;
};

template <class T> void FromJson(const Json& value, const std::string& path, T& field, FieldProblems& problems) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean())
            field = value.get<bool>();
        else
            Report(problems, path, "expected a boolean");
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (ReadInteger(value, number))
            field = static_cast<T>(number);
        else
            Report(problems, path, "expected a number");
    } else if constexpr (std::integral<T>) {
        if (!ReadInteger(value, field)) Report(problems, path, "expected a number");
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (value.is_number())
            field = static_cast<T>(value.get<double>());
        else
            Report(problems, path, "expected a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string())
            field = value.get<std::string>();
        else
            Report(problems, path, "expected a text");
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) {
            Report(problems, path, "expected an array");
            return;
        }
        T list;
        list.reserve(value.size());
        std::size_t index = 0;
        for (const Json& element : value) {
            typename T::value_type item{};
            FromJson(element, ElementPath(path, index++), item, problems);
            list.push_back(std::move(item));
        }
        field = std::move(list);
    } else {
        static_assert(JsonRecord<T>, "a field is a bool, number, enum, std::string, record or std::vector of these");
        if (!value.is_object()) {
            Report(problems, path, "expected an object");
            return;
        }
        Reader reader(value, path, problems);
        T::JsonFields(field, reader);
    }
}

}  // namespace field_detail

template <JsonRecord R> Json FieldsToJson(const R& record) { return field_detail::ToJson(record); }

template <JsonRecord R> std::string FieldsToText(const R& record) { return Dump(FieldsToJson(record)); }

template <JsonRecord R> FieldProblems FieldsFromJson(const Json& json, R& record) {
    FieldProblems problems;
    field_detail::FromJson(json, std::string(), record, problems);
    return problems;
}

// A text that does not parse leaves the record untouched and is the one problem reported.
template <JsonRecord R> FieldProblems FieldsFromText(std::string_view text, R& record) {
    ParseResult parsed = ParseJson(text);
    if (!parsed.Ok()) return {"malformed JSON: " + parsed.error};
    return FieldsFromJson(*parsed.value, record);
}

}  // namespace engine
