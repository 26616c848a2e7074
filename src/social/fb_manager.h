// The one way to the social network: login and permissions, graph reads and posts, game requests and dialogs, each
// answer read into plain records. Every call gets its own answer, so two calls of one kind never cross: the friends'
// read is asked once for all who call while it is out. Offline, or in a creator build, every call answers at once
// with nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/social_client.h"
#include "social/graph_replies.h"

namespace puffmere {

class FBManager {
public:
    template <class... Args>
    using Then = std::function<void(Args...)>;

    bool havePublishPermissions = false;
    bool haveReadFriendPermission = false;

    // Offline or in a creator build nothing is asked.
    static bool CheckInternetConnection();

    void Init(Then<bool> done);
    void LogIn(Then<bool> done);
    bool IsUserLogedIn() const;
    // Reads the permissions of the current login.
    void CheckPermission();
    void Request_Permission(Then<bool> done);
    void Logout();

    void Me(Then<std::optional<MeClass>> done);
    void GetFriend_Server(Then<std::vector<FriendsClass>> done);
    void GetInvitableFriends(Then<std::vector<InvitableFriends>> done);
    // Nothing when the read failed, which is apart from an empty inbox.
    void GetAppRequests(Then<std::optional<std::vector<AppRequestsClass>>> done);
    // What became of a delete: it deleted the request, the request was no longer there (deleted meanwhile, as by
    // another device of the player's), or the network was not reached and the request may still stand.
    enum class Deleted { Yes, Gone, Unreached };
    void DeleteRequests(const std::string& requestId, Then<Deleted> done = {});
    void SetScore(int score, Then<bool> done);
    // The address of a friend's picture, or nothing.
    void PictureOf(const std::string& id, Then<std::optional<std::string>> done);

    // True once shared; false when cancelled, failed, or when the service posts nothing.
    void PostDialog(ShareLink share, Then<bool> done);
    // The ids the request reached; empty when it was not sent.
    void SendAppRequest(GameRequest request, Then<std::vector<std::string>> done);

    // Kept for the paths that nothing in the game takes: the app's activation, once a run; the older friend read for
    // scores; the game's score board; a picture's address; the share without a picture and the bare feed post.
    void ActiveApp();
    bool HaveAccessToken() const { return false; }
    void GetFriend_Score(Then<std::vector<FriendsClass>> done);
    void GetScores(Then<std::vector<ScoresClass>> done);
    void UserDownloadImages(const std::string& id, Then<std::optional<std::string>> done);
    void PostGraphStory(Then<bool, std::string> done);
    void PostDialog(std::string message, std::string link, std::string linkName, Then<bool> done);
    void PostDialog(std::string message, Then<bool> done);
    // The player's own score on the game's score board; 0 when there is none or it could not be read.
    void Get_MeScore(Then<int> done);
    // The parameters an app event would carry: the product's name, for a live player only. Nothing is sent.
    std::map<std::string, std::string> AppLogEvent() const;
    // A post on a friend's wall, which the network no longer takes: the answer is kept and never given, as the
    // handler of the post is empty.
    void FriendWallPost(Then<bool> done);
    // Hooks of the platforms whose clients start, read friends or log apart from the others; none of them does
    // anything here. The start is called a moment after the service's own.
    void WSA_Init() {}
    void WSA_FriendData() {}
    void Log1Msg(std::string_view /*message*/) {}

    // The friends read so far: an id is kept once, until logout.
    const std::vector<FriendsClass>& friends() const { return friendsListInstance_; }

private:
    void get(std::string path, Then<GraphResult> done);
    void keepFriends(std::vector<FriendsClass> read);

    // A friends' read that has not answered in this many seconds is given up, and the next caller asks again.
    static constexpr double friendsPatience = 20;

    std::vector<FriendsClass> friendsListInstance_;
    // Who waits for the friends' read that is out, since when it is out, and which read that is.
    std::vector<Then<std::vector<FriendsClass>>> friendsWaiting_;
    std::optional<double> friendsAsked_;
    int friendsRead_ = 0;
    Then<bool> FriendWallpostHandlerInstance_;
    bool isActiveAppDone = false;
};

}  // namespace puffmere
