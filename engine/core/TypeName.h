#pragma once
// Readable type names: "Vorrendal.ConfigurationHelper" (full) and "ConfigurationHelper" (short).

#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& type);  // "Vorrendal::ConfigurationHelper"
std::string FullTypeName(const std::type_info& type);   // namespaces joined by "."
std::string ShortTypeName(const std::type_info& type);  // the name after the last namespace

template <class T> std::string FullTypeName() { return FullTypeName(typeid(T)); }
template <class T> std::string ShortTypeName() { return ShortTypeName(typeid(T)); }

}  // namespace engine
