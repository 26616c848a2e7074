/*
 * Hands out the Http that HttpPort holds, and percent-encodes text byte by byte, so that a UTF-8
 * letter becomes several %XX groups.
 */
#include "platform/http.h"

#include <cctype>

#include "platform/local_http.h"

namespace puffmere {

Http& http() { return HttpPort::get(); }

std::string percentEncode(std::string_view text, bool keepSlash) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // isalnum is undefined for negative values, which a plain char above 0x7F may have.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
            encoded += c;
        } else {
            encoded += '%';
            // The high half comes first: a space, 0x20, becomes %20.
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xF];
        }
    }
    return encoded;
}

}  // namespace puffmere
