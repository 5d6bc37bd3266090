/*
 * Turns compiler type names into readable ones in steps: demangle, replace "::" with dots, then
 * cut off the leading namespaces.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter; on failure the
    // raw name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string FullTypeName(const std::type_info& type) {
    std::string name = DemangledName(type);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Only namespace dots before any template argument list count.
    size_t limit = full.find('<');
    // In "engine.Ref<game.Item>" the search runs backwards from the "<" at 10, finds the dot at 6
    // and yields "Ref<game.Item>".
    size_t dot = full.rfind('.', limit == std::string::npos ? std::string::npos : limit);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace engine
