#include "engine/json/FieldSerializer.h"

#include <charconv>

namespace engine::field_detail {

Json FloatToJson(float value) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double shortest = 0;
    std::from_chars(buf, end, shortest);
    // Read back, a number goes text -> double -> float; for a rare float that double rounding
    // lands on a neighbour, so that one keeps its exact value and a longer text.
    if (static_cast<float>(shortest) == value) return Json(shortest);
    return Json(static_cast<double>(value));
}

void Report(FieldProblems& problems, const std::string& path, std::string_view what) {
    problems.push_back(path.empty() ? std::string(what) : path + ": " + std::string(what));
}

std::string MemberPath(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string ElementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace engine::field_detail
