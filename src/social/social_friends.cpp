/*
 * Fills the social core's lists of friends, invitees and scores from the client's replies and the
 * device's store. A friend fetch first makes sure of the player's own row; the handler then
 * registers newcomers in the store and the list, queues their pictures and asks the cloud for
 * levels when its sync is on. Replies come later, so each is dropped if the social core has ended
 * or its client has changed since the request.
 */
#include "social/social_friends.h"

#include "backend/cloud_player.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/profile.h"
#include "prelude/parse.h"
#include "social/facebook_helper.h"
#include "social/friend_progress.h"
#include "social/server_data_manager.h"

namespace puffmere {

void SocialFriends::MeAddInServerLst() {
    const std::string& meId = social_.MeId;
    // Makes repeated calls harmless: the store, the list and the local levels are touched only
    // when the row is new.
    if (social_.lstServerFriendData.contains(meId)) return;
    ServerDataManager::Instance().Check_ServerUserId(meId, social_.MeName);
    social_.lstServerFriendData.add({meId, social_.MeName});
    // The player's own progress, which the cloud's answer may have brought before the row existed.
    FillUserLocalLevels();
}

void SocialFriends::Update_PlayingFriendList() {
    const std::string& meId = social_.MeId;
    // After a login the guest's results pass to the account. If the account already has a row,
    // only the scores are adopted; otherwise the guest's row itself becomes the account's, and its
    // progress stays in it. The flag tells adoptGuest which of the two happened.
    if (social_.lstServerFriendData.contains(meId)) {
        social_.lstPlayingFriendLevelData.adoptGuest(meId, true);
        return;
    }
    ServerFriendsData* guest = social_.lstServerFriendData.find(guestId);
    if (!guest) return;
    guest->id = meId;
    guest->name = social_.MeName;
    social_.lstPlayingFriendLevelData.adoptGuest(meId, false);
}

std::vector<const ServerFriendsData*> SocialFriends::friendsOnly() const {
    std::vector<const ServerFriendsData*> friends;
    // The pointers lead into the list itself, so the result must be used before the list is
    // changed or cleared.
    for (const ServerFriendsData& row : social_.lstServerFriendData)
        if (row.id != social_.MeId) friends.push_back(&row);
    return friends;
}

void SocialFriends::forget() {
    social_.lstServerFriendData.clear();
    social_.lstInviteFriendData.clear();
    social_.lstPlayingFriendLevelData.clear();
    social_.lstServerAllFriendId.clear();
    CurrentRetrievingLevelNo = -1;
}

void SocialFriends::getFriendData() {
    if (!social_.isUserLoggedIn() || !market().EnableFacebookFriendList) return;
    MeAddInServerLst();
    FBManager* client = social_.client();
    client->GetFriend_Server([this, life = social_.life(), client](std::vector<FriendsClass> friends) {
        // The life check has to come first, because this and social_ may be gone by then. The
        // client check drops a reply that belongs to an earlier client.
        if (life && client == social_.client()) FriendsHandler(friends);
    });
}

void SocialFriends::FriendsHandler(const std::vector<FriendsClass>& friends) {
    social_.CurrentTimeStep();
    const std::string& meId = social_.MeId;
    FriendDirectory& rows = social_.lstServerFriendData;
    SocialPictures& pictures = social_.pictures_;
    std::vector<std::string>& allIds = social_.lstServerAllFriendId;
    for (const FriendsClass& friendRow : friends) {
        if (friendRow.uid == meId) continue;
        if (ServerFriendsData* known = rows.find(friendRow.uid)) {
            // A friend from an earlier reply is already in the store and the list, so only a
            // picture that has not loaded is asked for again.
            if (!known->isImageLoaded) pictures.queueFriend(known->id);
            continue;
        }
        pictures.queueFriend(friendRow.uid);
        allIds.push_back(friendRow.uid);
        ServerDataManager::Instance().Check_ServerUserId(friendRow.uid, friendRow.name);
        rows.add({friendRow.uid, friendRow.name});
    }
    social_.UpdateRequest();
    if (const ServerFriendsData* me = rows.find(meId); me && !me->isImageLoaded) pictures.queueFriend(meId);
    if (cloudSync().AWSSync) GetFriendsLastUnlockedLevels();
    // The handler can run more than once, and the search keeps the player's id from being added
    // twice.
    if (std::ranges::find(allIds, meId) == allIds.end()) allIds.push_back(meId);
    pictures.FetchImageFromUserId();
}

void SocialFriends::getInviableFriend() {
    if (!social_.isUserLoggedIn()) return;
    FBManager* client = social_.client();
    client->GetInvitableFriends([this, life = social_.life(), client](std::vector<InvitableFriends> friends) {
        if (life && client == social_.client()) InviteFriendHandler(friends);
    });
}

void SocialFriends::InviteFriendHandler(const std::vector<InvitableFriends>& friends) {
    // Each reply replaces the whole list, while FriendsHandler adds to what is there.
    social_.lstInviteFriendData.clear();
    for (const InvitableFriends& friendRow : friends) {
        social_.pictures_.queueInvitee(friendRow.uid,
                                       friendRow.url.empty() ? std::nullopt : std::optional(friendRow.url));
        social_.lstInviteFriendData.add({friendRow.uid, friendRow.name});
    }
    social_.pictures_.fetchInvitees();
}

// Scores

void SocialFriends::Check_Level_User_Score(int level) {
    LevelScores& scores = social_.lstPlayingFriendLevelData;
    if (!scores.find(social_.MeId, level)) scores.raise(social_.MeId, level, 0);
}

std::vector<std::string> SocialFriends::Fetch_Level_Data(std::vector<std::string>& levels) {
    ServerDataManager& store = ServerDataManager::Instance();
    std::vector<int>& asked = store.lstFetchedLevelNo;
    const auto wasAsked = [&](const std::string& level) {
        const std::optional<int> number = parseInt(level);
        // Text that is no number counts as asked, so it is skipped, and the parseInt results used
        // below always hold a value.
        return !number || std::ranges::find(asked, *number) != asked.end();
    };
    // The first level decides: if it was asked before, nothing is fetched, whatever follows it.
    // The check for an empty list has to stand before front().
    if (!store.isServerAvaiable || !social_.isUserLoggedIn() || levels.empty() || wasAsked(levels.front())) return {};
    std::vector<std::string> fetch{levels.front()};
    asked.push_back(*parseInt(levels.front()));
    // The caller's list loses its first level. With 15 already asked, "14", "15", "16" returns
    // "14" and "16" and leaves "15" and "16" in the list.
    levels.erase(levels.begin());
    for (const std::string& level : levels) {
        if (wasAsked(level)) continue;
        fetch.push_back(level);
        asked.push_back(*parseInt(level));
    }
    return fetch;
}

void SocialFriends::Fatch_All_Level_Score() {
    if (social_.lstServerAllFriendId.empty()) return;
    // The lists are filled from the store first, so that listeners to the event raised by the next
    // call find them ready.
    ServerDataManager::Instance().GetUserFriendDataFromLocal(social_.lstServerAllFriendId);
    GetFriendsSingleLevelData({std::to_string(profile().LastUnlockedLevel)});
}

void SocialFriends::GetFriendsSingleLevelData(std::vector<std::string> levels) {
    // The older score store is never asked in this game: friends' scores come from the cloud's level table.
    static_cast<void>(levels);
    FacebookHelper::OnServerFatchResponse.raise();
}

}  // namespace puffmere
