// The name of an enumerator as text, for enumerations whose names are what a service is sent.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace puffmere {

template <auto value>
constexpr std::string_view enumeratorName() {
    // The compiler spells the signature "... [value = puffmere::Topics::Active]", or goes on after a ";".
    std::string_view signature = __PRETTY_FUNCTION__;
    signature.remove_prefix(signature.find("value = "));
    signature = signature.substr(0, signature.find_first_of(";]"));
    return signature.substr(signature.rfind(':') + 1);
}

// For an enumeration whose values lie between 0 and `last`.
template <auto last>
std::string_view enumName(decltype(last) value) {
    static constexpr auto names = []<size_t... index>(std::index_sequence<index...>) {
        return std::array{enumeratorName<static_cast<decltype(last)>(index)>()...};
    }(std::make_index_sequence<static_cast<size_t>(last) + 1>());
    return names.at(static_cast<size_t>(value));
}

}  // namespace puffmere
