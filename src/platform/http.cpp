#include "platform/http.h"

#include <curl/curl.h>

#include <memory>

#include "platform/local_http.h"

namespace puffmere {

Http& http() { return HttpPort::get(); }

std::string percentEncode(std::string_view text) {
    // A length of 0 would make the library look for the end itself.
    if (text.empty()) return {};
    const std::unique_ptr<char, decltype(&curl_free)> encoded(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
    return encoded ? encoded.get() : "";
}

}  // namespace puffmere
