#pragma once
// Names the template a prefab singleton is made from. A service type opts in at global scope
// (the trait is specialised there), after the class:
//   VORRENDAL_PREFAB_ATTRIBUTE(Vorrendal::MyService, "Services/MyService");
// (an empty path means the type's full name).

#include <optional>
#include <string>
#include <utility>

namespace Vorrendal {

class PrefabAttribute {
public:
    explicit PrefabAttribute(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

// The attribute carried by T, if any.
template <class T> struct PrefabAttributeOf {
    static std::optional<PrefabAttribute> Get() { return std::nullopt; }
};

}  // namespace Vorrendal

#define VORRENDAL_PREFAB_ATTRIBUTE(Type, path)                                 \
    template <> struct Vorrendal::PrefabAttributeOf<Type> {                    \
        static std::optional<Vorrendal::PrefabAttribute> Get() {               \
            return Vorrendal::PrefabAttribute(path);                           \
        }                                                                      \
    }
