/*
 * Gives a type's readable name without its namespaces: "puffmere::Popup" becomes "Popup".
 */
#include "app/core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace puffmere {

std::string shortTypeName(const std::type_info& type) {
    // The demangler allocates with malloc, hence free; on failure it returns null and the raw name
    // is used.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    const std::string name = readable ? readable.get() : type.name();
    const size_t lastColon = name.rfind(':');
    return lastColon == std::string::npos ? name : name.substr(lastColon + 1);
}

}  // namespace puffmere
