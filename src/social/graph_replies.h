// The social network's replies as plain records. Each reader takes the reply's text and gives what it could read: a
// reply that is not JSON, or that carries an error, gives nothing, and an element that lacks a key it needs is
// passed over, so one bad friend never costs the rest of the list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puffmere {

// The player's own profile, from "me".
struct MeClass {
    std::string me;
    std::string name;
    int score = 0;
};

// A friend who plays, from "/me/friends".
struct FriendsClass {
    std::string uid;
    std::string name;
    bool isAppUser = true;
    int score = 0;
};

// A friend who could be invited, from "me/invitable_friends".
struct InvitableFriends {
    std::string uid;
    std::string name;
    std::string url;
};

// A game request the player has received, from "me/apprequests".
struct AppRequestsClass {
    std::string reqId;
    std::string senderUid;
    std::string senderName;
    std::string message;
    std::string data;
    std::string createdTime;
};

// A score on the game's board, from "/me/scores".
struct ScoresClass {
    std::string uid;
    std::string name;
    int score = 0;
};

// Nothing for a reply with an error, or without an id: such a reply is a failed read, never a profile.
std::optional<MeClass> readMe(std::string_view body);
std::vector<FriendsClass> readFriends(std::string_view body);
std::vector<InvitableFriends> readInvitableFriends(std::string_view body);
std::vector<AppRequestsClass> readAppRequests(std::string_view body);
std::vector<ScoresClass> readScores(std::string_view body);
// The address of a picture, from "ID/picture?redirect=false"; nothing for a silhouette or a bad reply.
std::optional<std::string> readPictureUrl(std::string_view body);
// The reply of a score post: the network answers "true" or {"success": true}.
bool readSuccess(std::string_view body);

}  // namespace puffmere
