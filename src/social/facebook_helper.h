// The player's social login and everything it brings: who the player is, the friends who play and those who could
// be invited, everyone's scores on each level, the requests received and sent, and friends' pictures. Every screen
// reaches the social network through this one owner, which holds what the screens read and hands the work to a part
// for each concern: the login (social_login.h), the friends and their scores (social_friends.h), the requests
// (social_requests.h), the pictures (social_pictures.h) and the posts (social_posting.h). The network itself is behind
// FBManager.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "engine/core/run_state.h"
#include "engine/storage/preferences.h"
#include "prelude/prelude.h"
#include "social/fb_manager.h"
#include "social/friend_directory.h"
#include "social/friend_pictures.h"
#include "social/friend_requests.h"
#include "social/social_friends.h"
#include "social/social_login.h"
#include "social/social_pictures.h"
#include "social/social_posting.h"
#include "social/social_requests.h"

namespace puffmere {

namespace prefs {
inline const engine::StringPref ServerUserId{"ServerUserId", std::string(guestId)};
inline const engine::StringPref FBLoginId{"FBLoginId"};
inline const engine::IntPref isUserLoggedin{"isUserLoggedin"};
inline const engine::IntPref IsMeHandlerCalled{"IsMeHandlerCalled"};
inline const engine::IntPref isFetchFirstTime{"isFetchFirstTime"};
inline const engine::IntPref InviteDispalyList{"InviteDispalyList"};
inline const engine::IntPref InviteDispalySocialList{"InviteDispalySocialList"};
// 1 while the inbox answers an ask with a life: such an answer starts no wait.
inline const engine::IntPref LifeSentFromMessage{"LifeSentFromMessage"};
}  // namespace prefs

// 1 once the player has logged in for the first time, and had the reward for it.
inline const engine::IntPref FBFirstLogin{"FBFirstLogin"};

// The account flags that the last profile read set, for the progress restore.
struct AccountChange {
    // The first login on this device, or another account than last time.
    bool isUserChange = false;
    // Another account than last time.
    bool isUserIdDiffernet = false;
};

class FacebookHelper : public engine::Tracked {
public:
    using Answer = std::function<void(bool succeeded)>;

    static FacebookHelper& Instance();

    FacebookHelper() = default;
    // Its parts keep it by reference.
    FacebookHelper(const FacebookHelper&) = delete;
    FacebookHelper& operator=(const FacebookHelper&) = delete;

    // A login was answered, a profile read or failed, or the player logged out.
    static inline Event<> OnFBLoginResponse;
    // The received requests are new, or the inbox has closed.
    static inline Event<> OnCheckAppRequest;
    // Friends' scores for the levels on show are ready.
    static inline Event<> OnServerFatchResponse;
    // The progress has been restored after a login.
    static inline Event<> OnFBDisplayScreen;
    // With the id of a friend whose picture has loaded.
    static inline Event<const std::string&> OnUserInviteImages;

    // The guest id until somebody has logged in on this device.
    std::string MeId = std::string(guestId);
    std::string MeName;
    int MeLastLevel = 0;
    // Where the pictures of shares are: a share appends a file name such as "ahead_all.png".
    std::string FBPost_Image_Path;

    FriendDirectory lstServerFriendData;
    InviteDirectory lstInviteFriendData;
    // Newest first.
    std::vector<FbAppRequestData> lstappRequestsData;
    LevelScores lstPlayingFriendLevelData;
    // The ids of every friend the network has named, and the player's: what the older score store would be asked for.
    std::vector<std::string> lstServerAllFriendId;
    AccountChange accountChange;

    // The time of the last CurrentTimeStep, in seconds since 1970: the clock of the requests' waits. It is the run's,
    // and so starts over with another account.
    double currentFbTimestamp = 0;
    static constexpr double hours = requestCoolDown;

    // At launch: a player who consented in an earlier run starts the service, which then loads the profile.
    static void startAtLaunch();
    // Starts the service once the player has consented.
    void initFacebook() { login_.initFacebook(); }
    bool IsFacebookInitialize() const { return login_.IsFacebookInitialize(); }
    bool isInitialized() const { return IsFacebookInitialize(); }
    // Online, started and logged in; never in a creator build.
    bool isUserLoggedIn() const { return login_.isUserLoggedIn(); }
    // Whether the service in use reaches a real account, or is this machine's own.
    static bool reachesAccount();

    // The answer is true once the profile has been read.
    void Login(Answer done = {}) { login_.Login(std::move(done)); }
    // On this device in every case; announced with OnFBLoginResponse.
    void Logout() { login_.Logout(); }
    // Asks again for the friend list.
    void ReAuthorized() { login_.ReAuthorized(); }

    void getFriendData() { friends_.getFriendData(); }
    void getInviableFriend() { friends_.getInviableFriend(); }
    // Reads the received requests. The answer is true when the read has ended; a call while a read is running is
    // answered at once, and again when it ends.
    void CheckAppRequest(Answer done = {}) { requests_.CheckAppRequest(std::move(done)); }
    void AppRequestClose(bool close) { requests_.AppRequestClose(close); }
    bool isReadingRequests() const { return requests_.reading(); }
    // One request to each friend; the answer is true when it reached at least one. The excluded ids go nowhere.
    void SendAppRequest(std::string title, std::string message, const std::vector<std::string>& to,
                        std::string_view kind, std::string_view value, const std::vector<std::string>& /*excluded*/,
                        Answer done) {
        requests_.SendAppRequest(std::move(title), std::move(message), to, kind, value, std::move(done));
    }
    // Deletes a handled request on the network, and from the list.
    void deleteRequest(const std::string& requestId) { requests_.deleteRequest(requestId); }
    // A friend's gift, taken once for the account: the answer says whether this device took it, or it had gone.
    void takeRequest(const std::string& requestId, SocialRequests::Taken done) {
        requests_.takeRequest(requestId, std::move(done));
    }
    // Refreshes every friend's flags from the times of the last sends.
    void UpdateRequest() { requests_.UpdateRequest(); }

    void PostMessageDialog(std::string_view link, std::string_view linkName, std::string_view pictureUrl,
                           std::string_view message, const Answer& done) {
        posting_.PostMessageDialog(link, linkName, pictureUrl, message, done);
    }
    void postLevel(int level) { posting_.postLevel(level); }

    void CallOnLevelScoreFetched() { OnServerFatchResponse.raise(); }
    // The progress restore's announcement that it has ended.
    void FacebookDialogCalled() { OnFBDisplayScreen.raise(); }
    void Check_Level_User_Score(int level) { friends_.Check_Level_User_Score(level); }
    void GetFriendsSingleLevelData(std::vector<std::string> levels) {
        friends_.GetFriendsSingleLevelData(std::move(levels));
    }
    void GetFriendsSingleLevelData(int level) { GetFriendsSingleLevelData({std::to_string(level)}); }
    // Of the levels asked, those not asked before, which are taken from the list and counted as asked from now on;
    // none when the first of them was asked before, or without a login.
    std::vector<std::string> Fetch_Level_Data(std::vector<std::string>& levels) {
        return friends_.Fetch_Level_Data(levels);
    }
    // The friends' progress from this device's own store, then their scores on the player's level.
    void Fatch_All_Level_Score() { friends_.Fatch_All_Level_Score(); }

    void CurrentTimeStep();
    // Seconds from 1970 to a moment of the wall clock, both read on the wall clock; and back, 0 giving now.
    static double DateTimeToUnixTimestamp(UnixTime local);
    static UnixTime UnixTimeStampToDateTime(double seconds);
    // Of the older graph stories and friend adds, which nothing posts any more: the pending list only notes the time.
    void CheckPendingListofGraphStory() { CurrentTimeStep(); }
    void AddFriendData() {}
    void postingGraphStory() {}
    void postingGraphStoryHandler(bool /*posted*/) {}
    // The row of the player, or of a friend.
    ServerFriendsData* friendRow(std::string_view id) { return lstServerFriendData.find(id); }
    // A picture of that id is waiting to load.
    bool pictureOnItsWay(std::string_view id) const { return pictures_.onItsWay(id); }
    // Those who play, without the player.
    std::vector<const ServerFriendsData*> friendsOnly() const { return friends_.friendsOnly(); }

    FBManager* client() { return login_.client(); }

private:
    friend class SocialLogin;
    friend class SocialFriends;
    friend class SocialRequests;
    friend class SocialPictures;
    friend class SocialPosting;

    // After a delay, on the controller; dropped when this owner has gone.
    void later(float seconds, std::function<void()> call, std::string_view name = {});

    // The login first: the client it owns outlasts the others' calls.
    SocialLogin login_{*this};
    SocialFriends friends_{*this};
    SocialRequests requests_{*this};
    SocialPictures pictures_{*this};
    SocialPosting posting_{*this};
};

}  // namespace puffmere
