/*
 * Two popups that give a friend a life or moves: one lists friends with two gift buttons each, the
 * other shows a single friend. Both send through sendOneGift, which passes the answer to the popup
 * first and then tells the player how it went. Each popup holds a sending_ flag from the request
 * until its answer, so it has one gift on its way at a time. A greyed overlay on a button is both
 * its look and its lock, since the press handlers read it back.
 */
#include "screens/social/gift_popups.h"

#include "core/messages.h"
#include "core/touch_gate.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "social/facebook_helper.h"
#include "social/request_texts.h"

namespace puffmere {
namespace {

constexpr float friendWait = 2.5f;
// Four waits of 2.5 seconds give the friends ten seconds to arrive before the list is built
// without them.
constexpr int friendWaits = 4;
constexpr float giftLimit = 10;

bool hasFriends() { return !FacebookHelper::Instance().friendsOnly().empty(); }

// Sends one gift to one friend; the answer says whether it went.
void sendOneGift(RequestOrigin origin, const std::string& friendId, FacebookHelper::Answer done) {
    // The message follows even when the popup has been closed, because only the popup's own part
    // of the answer depends on it still being there.
    sendRequest(origin, {friendId}, [kind = requestText(origin).kind, done = std::move(done)](bool sent) {
        done(sent);
        sayWhenLifeRequestWent(kind, sent ? 1 : 0);
    });
}

void showOwnPicture(Panel& panel, std::string_view path) {
    showFriendPicture(panel.part(path), FacebookHelper::Instance().MeId);
}

}  // namespace

void s_FBFriendGiftDialog::onCreate() {
    closeOn("btn-close", {.delay = 0.5f});
    closeOn("btn_fbInviteFriends", {.delay = 0.5f});
}

// Level 0 asks for all friends. Both containers stay hidden until it is known which one applies,
// so the invitation does not flash up while friends are still loading.
void s_FBFriendGiftDialog::Display_Friend(int LevelNo) {
    LevelNumber = LevelNo;
    loading_.start(*this);
    setShown("FBMoveContainer", false);
    setShown("InviteFriendContainer", false);
    restart(Display_FriendContainer(), "Display_FriendContainer");
}

Routine s_FBFriendGiftDialog::Display_FriendContainer() {
    // Friends already loaded skip the wait entirely. Otherwise the list is looked at again after
    // each wait, and the build goes ahead in either case.
    for (int wait = 0; !hasFriends() && wait < friendWaits; ++wait) co_await realSeconds(friendWait);
    Display_FBContainer();
}

void s_FBFriendGiftDialog::Display_FBContainer() {
    loading_.stop();
    std::vector<const ServerFriendsData*> friends = FacebookHelper::Instance().friendsOnly();
    std::vector<const ServerFriendsData*> onLevel;
    for (const ServerFriendsData* row : friends)
        if (row->LastUnlockLevel == LevelNumber) onLevel.push_back(row);
    // The level only narrows the list when someone matches. With friends on levels 42, 42 and 57,
    // level 42 shows two of them, and level 43 shows all three.
    if (LevelNumber != 0 && !onLevel.empty()) friends = std::move(onLevel);

    setShown("FBMoveContainer", !friends.empty());
    setShown("InviteFriendContainer", friends.empty());
    if (friends.empty()) return showOwnPicture(*this, "InviteFriendContainer/p_FBFriendContainer/FBLevelFRImg");

    Object& content = part("Content-FBFriends");
    content.destroyChildren();
    // Cleared together with the rows, so that no friend's id leads to a row of the earlier list.
    rows_.clear();
    for (size_t i = 0; i < friends.size(); ++i) {
        const ServerFriendsData& friendRow = *friends[i];
        Object& row = instantiate("Prefabs/Popups/p_FBFRGiftContainer", content);
        row.name = "FB_FriendsContainer_" + std::to_string(i);
        rows_[friendRow.id] = &row;
        row.get<Text>("txt-name").setText(shownName(friendRow.name, 10, 9));
        showFriendPicture(row.child("img-fbuserframe/FBLevelFRImg"), friendRow.id, PictureWait::WithSpinner);
        row.child("btn_energy/btn-disable").setActive(!friendRow.canSendLife);
        row.child("btn_move/btn-disable").setActive(!friendRow.canSendMove);
        for (const bool life : {true, false}) {
            Object& button = row.child(life ? "btn_energy" : "btn_move");
            // The listener copies the id and holds the button by Ref, because it outlives this
            // loop and the friend data it reads from.
            listen(button.get<Button>().clicked, [this, id = friendRow.id, life, button = Ref(&button)] {
                if (!button || button->child("btn-disable").activeSelf()) return;
                press(*this, button, [this, id, life] { sendGift(id, life); }, {.delay = 0.3f});
            });
        }
    }
}

void s_FBFriendGiftDialog::sendGift(const std::string& friendId, bool life) {
    // The buttons check only their own overlay, so two of them can be pressed within the delay.
    // The second one to get here is dropped.
    if (sending_) return;
    if (!isInternetAvailable()) return showNoConnection();
    sending_ = true;
    sendOneGift(life ? RequestOrigin::GroupGiftLife : RequestOrigin::GroupGiftMoves, friendId,
                [self = Ref(this), friendId, life](bool sent) {
                    if (!self) return;
                    self->sending_ = false;
                    // Greyed only once the gift went. After a failure the button stays open for
                    // another try.
                    if (sent) self->greyGift(friendId, life);
                });
}

// The answer finds its row by the friend it was for, wherever the row stands now.
void s_FBFriendGiftDialog::greyGift(const std::string& friendId, bool life) {
    const auto row = rows_.find(friendId);
    // A rebuild may have left this friend out, or the row may have been destroyed. There is then
    // nothing to grey.
    if (row == rows_.end() || !row->second) return;
    row->second->child(life ? "btn_energy/btn-disable" : "btn_move/btn-disable").setActive(true);
}

void s_FBLevelFriendData::onCreate() {
    for (const bool life : {true, false}) {
        const std::string_view button = life ? "btn_sendlife" : "btn_sendmoves";
        onClick(button, [this, life, button] {
            // Checked at the press, before the delay. Fb_SendAppRequest looks at sending_ again,
            // since that may change during the half second between.
            if (part(button).child("img-disable").activeSelf() || sending_) return;
            press(*this, &part(button), [this, life] { Fb_SendAppRequest(life); }, {.delay = 0.5f});
        });
    }
    closeOn("btn-close", {.delay = 0.5f});
}

// Must run before a gift can be sent, as an empty userId stops Fb_SendAppRequest. A friend without
// server data gets an empty name and both buttons open.
void s_FBLevelFriendData::SetFriendData(const std::string& uId) {
    userId = uId;
    const ServerFriendsData* row = FacebookHelper::Instance().lstServerFriendData.find(uId);
    setShown("btn_sendlife/img-disable", row && !row->canSendLife);
    setShown("btn_sendmoves/img-disable", row && !row->canSendMove);
    setString("p_FBFriendContainer/txt-name", row ? shownName(row->name, 10, 9, false) : "");
    showFriendPicture(part("p_FBFriendContainer/FBLevelFRImg"), uId);
}

void s_FBLevelFriendData::Fb_SendAppRequest(bool life) {
    if (sending_ || userId.empty()) return;
    if (!isInternetAvailable()) return showNoConnection();
    sending_ = true;
    loading_.start(*this, giftLimit);
    sendOneGift(life ? RequestOrigin::SingleGiftLife : RequestOrigin::SingleGiftMove, userId,
                [self = Ref(this)](bool sent) {
                    if (!self) return;
                    self->sending_ = false;
                    self->loading_.stop();
                    // Success ends the popup's purpose and closes it. After a failure it stays,
                    // with the flag cleared, so that the gift can be tried again.
                    if (sent) self->close();
                });
}

REGISTER_COMPONENT(s_FBFriendGiftDialog);
REGISTER_COMPONENT(s_FBLevelFriendData);

}  // namespace puffmere
