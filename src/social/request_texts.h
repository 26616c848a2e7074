// What each place that sends a request writes in it: the title, the message after the player's name, and the kind.
// These go out in English as they stand, as the requests' receivers have always read them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "social/friend_requests.h"

namespace puffmere {

enum class RequestOrigin {
    AskPicker,
    SendPicker,
    InvitePicker,
    LeaderboardInvite,
    LeaderboardLife,
    InboxLife,
    InboxMoves,
    GroupGiftLife,
    GroupGiftMoves,
    SingleGiftLife,
    SingleGiftMove,
};

struct RequestText {
    RequestOrigin origin;
    std::string_view title;
    std::string_view afterName;
    std::string_view kind;
    // The message begins with the first word of the player's name, or with all of it.
    bool firstWordOnly;
};

const RequestText& requestText(RequestOrigin origin);
// The message with the player's name in front.
std::string requestMessage(RequestOrigin origin, std::string_view meName);
// Sends the request of `origin` to the friends named, with its title and the message from the player; the answer
// says whether it went.
void sendRequest(RequestOrigin origin, const std::vector<std::string>& to, std::function<void(bool sent)> done);

}  // namespace puffmere
