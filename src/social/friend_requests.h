// Game requests between friends: their kinds, the wait before one kind goes to one friend again, and the rules by
// which received requests are listed or dropped.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "social/friend_directory.h"
#include "social/graph_replies.h"

namespace puffmere {

// A request's data is its kind, "|" and a value; the game's senders leave the value empty.
struct RequestKind {
    std::string_view data;
    // The friend's flag that says this kind may be sent now; none for an invite, which has no wait.
    bool ServerFriendsData::* flag;
};

inline constexpr std::string_view askLife = "ask_life", sendLife = "send_life", askMove = "ask_move",
                                  sendMove = "send_move", invite = "invite";

// In the order in which the flags are looked up.
inline constexpr RequestKind requestKinds[] = {
    {sendLife, &ServerFriendsData::canSendLife},
    {askLife, &ServerFriendsData::canAskForLife},
    {sendMove, &ServerFriendsData::canSendMove},
    {askMove, &ServerFriendsData::canAskMove},
    {invite, nullptr},
};

const RequestKind* findRequestKind(std::string_view kind);

// The wait between two requests of one kind to one friend.
inline constexpr double requestCoolDown = 86400.0;
// Only strictly more than a day after the last send; a request never sent may go at once.
inline bool coolDownOver(double now, double sentAt) { return now - (sentAt + requestCoolDown) > 0; }

// A received request as the inbox shows it.
struct FbAppRequestData {
    std::string request_id;
    std::string sender_uid;
    // The kind.
    std::string data;
    std::string SenderName;
    std::string message;
    std::string createdTime;
    std::string requestType;
    std::string DataValue;
};

struct ReceivedRequests {
    // Newest first.
    std::vector<FbAppRequestData> listed;
    // Invites, and a second request of one kind from one sender: deleted on the network unseen.
    std::vector<std::string> toDelete;
};

// The kinds the game knows are listed, or deleted; others are left alone.
ReceivedRequests sortReceived(std::span<const AppRequestsClass> replies);

// "ask_life|" for a kind and an empty value.
std::string requestData(std::string_view kind, std::string_view value = {});

}  // namespace puffmere
