// How the social network on this machine answers the graph's requests, in the network's own JSON: the path read as
// its segments and parameters, a player, a picture, a request or the player's lists given a page at a time with the
// network's cursors, a score posted, a request deleted, and the network's errors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/social_client.h"
#include "platform/social_files.h"

namespace puffmere::local_social {

// The answer to the request of the signed-in player `me`; what it changes goes to `writes`.
GraphResult answerGraph(const GraphRequest& request, const SocialAccount& me, SocialFiles::Writes& writes);

// A failure, with the network's own error reply.
GraphResult graphFailure(SocialFault fault, std::string_view message, std::string_view type, int code);

// The requests that the player sent and the recipients have not yet deleted, as the graph shows a request.
std::vector<std::string> requestsSentBy(std::string_view id);

}  // namespace puffmere::local_social
