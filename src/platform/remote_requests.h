// What the cloud's ports over the network share: the log of what they sent, the reading of answers, and the limits
// that every request keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/cloud_error.h"

namespace pugi {
class xml_node;
}

namespace puffmere::remote {

inline constexpr float requestTimeoutSeconds = 30;
// Uploads of at least this many bytes go in signed chunks of this size.
inline constexpr std::uint64_t chunkSize = 65536;

extern const CloudError unreadable;

// Kept for takeRemoteRequests, one line for each request.
void noteSent(std::string line);
// The answer's JSON object; none for anything else.
std::optional<nlohmann::json> parseJson(std::string_view body);
// The endpoint's address with the path after it, with one slash between them.
std::string join(const std::string& endpoint, std::string_view path);
// The text of the node's child of that name; empty when there is none.
std::string xmlText(const pugi::xml_node& node, const char* child);

}  // namespace puffmere::remote
