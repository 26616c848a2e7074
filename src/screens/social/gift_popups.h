// A life or a move for friends, from their pictures on the map: the popup of everyone on one level, and the popup
// of one friend. A gift that the day's wait still holds back is greyed, and a greyed button sends nothing.
#pragma once

#include "core/popup.h"
#include "screens/social/social_widgets.h"

namespace puffmere {

class s_FBFriendGiftDialog : public Popup {
public:
    // The friends standing on that level; 0, or a level where nobody stands, lists every friend.
    void Display_Friend(int LevelNo);

private:
    void onCreate() override;
    Routine Display_FriendContainer();
    void Display_FBContainer();
    void sendGift(const std::string& friendId, bool life);
    void greyGift(const std::string& friendId, bool life);

    int LevelNumber = 0;
    bool sending_ = false;
    std::map<std::string, Ref<Object>> rows_;
    SocialLoading loading_;
};

class s_FBLevelFriendData : public Popup {
public:
    void SetFriendData(const std::string& uId);

private:
    void onCreate() override;
    void Fb_SendAppRequest(bool life);

    std::string userId;
    bool sending_ = false;
    SocialLoading loading_;
};

}  // namespace puffmere
