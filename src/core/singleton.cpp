/*
 * Shortens a type's name to what follows its last colon, for naming managers' objects.
 */
#include "core/singleton.h"

#include "engine/core/type_name.h"

namespace puffmere {

std::string shortTypeName(const std::type_info& type) {
    const std::string name = engine::typeName(type);
    const size_t lastColon = name.rfind(':');
    return lastColon == std::string::npos ? name : name.substr(lastColon + 1);
}

}  // namespace puffmere
