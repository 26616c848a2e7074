// The social helper's friends: the friends who play, read after each login, with the player's own row among them;
// the friends who could be invited; and everyone's scores on the levels, which the leaderboards ask for.
#pragma once

#include <string>
#include <vector>

#include "social/friend_directory.h"
#include "social/graph_replies.h"

namespace puffmere {

class FacebookHelper;

class SocialFriends {
public:
    explicit SocialFriends(FacebookHelper& social) : social_(social) {}

    void getFriendData();
    void getInviableFriend();
    // The player's own row, when there is none yet.
    void MeAddInServerLst();
    // After the first login on this device: the guest's row and scores become the player's.
    void Update_PlayingFriendList();
    std::vector<const ServerFriendsData*> friendsOnly() const;
    // Forgets the lists of the last account.
    void forget();

    void Check_Level_User_Score(int level);
    std::vector<std::string> Fetch_Level_Data(std::vector<std::string>& levels);
    void Fatch_All_Level_Score();
    void GetFriendsSingleLevelData(std::vector<std::string> levels);

private:
    void FriendsHandler(const std::vector<FriendsClass>& friends);
    void InviteFriendHandler(const std::vector<InvitableFriends>& friends);

    FacebookHelper& social_;
    int CurrentRetrievingLevelNo = -1;
};

}  // namespace puffmere
