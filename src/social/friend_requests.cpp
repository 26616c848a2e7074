/*
 * Looks up request kinds, builds a request's data text and sorts received requests into those to
 * list and those to delete. sortReceived splits the text that requestData joins, and
 * findRequestKind decides whether the kind is known.
 */
#include "social/friend_requests.h"

#include <algorithm>

namespace puffmere {

const RequestKind* findRequestKind(std::string_view kind) {
    const auto found = std::ranges::find(requestKinds, kind, &RequestKind::data);
    return found == std::end(requestKinds) ? nullptr : &*found;
}

std::string requestData(std::string_view kind, std::string_view value) {
    return std::string(kind) + "|" + std::string(value);
}

ReceivedRequests sortReceived(std::span<const AppRequestsClass> replies) {
    ReceivedRequests sorted;
    for (const AppRequestsClass& reply : replies) {
        // "ask_life|" gives the kind "ask_life" and an empty value. Without a bar, the whole text
        // is the kind.
        const size_t bar = reply.data.find('|');
        const std::string kind = reply.data.substr(0, bar);
        const std::string value = bar == std::string::npos ? std::string() : reply.data.substr(bar + 1);
        if (!findRequestKind(kind)) continue;
        // This runs before the sort, so of two equal requests the one earlier in the reply is
        // kept, whatever their times.
        const bool again = std::ranges::any_of(sorted.listed, [&](const FbAppRequestData& listed) {
            return listed.sender_uid == reply.senderUid && listed.data == kind;
        });
        if (kind == invite || again) {
            sorted.toDelete.push_back(reply.reqId);
            continue;
        }
        sorted.listed.push_back(
            {reply.reqId, reply.senderUid, kind, reply.senderName, reply.message, reply.createdTime, kind, value});
    }
    // By creation time as text, newest first; of two at one time the later in the reply comes first.
    std::ranges::stable_sort(sorted.listed, {}, &FbAppRequestData::createdTime);
    std::ranges::reverse(sorted.listed);
    return sorted;
}

}  // namespace puffmere
