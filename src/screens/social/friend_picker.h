// The popups that send one kind of request to friends chosen from a list: ask for lives, send lives, invite. They
// are one picker and a table of their differences; the alternatives for other layouts are rows of the same table.
#pragma once

#include "core/popup.h"
#include "engine/storage/preferences.h"
#include "screens/social/social_widgets.h"
#include "social/friend_selection.h"
#include "social/request_texts.h"

namespace puffmere {

struct PickerKind {
    enum class Source { FriendsThenInvitable, InvitableOnly };
    // Every friend; the first 50 only; or 50 at a time from a stored start, a new page at every build.
    enum class Paging { All, FirstPage, Wrapping };
    // In batches of 50, each after the last one's answer, the list built anew at the end or on a failure; or all
    // the ticked friends of the page in one request, the list built anew only when it went out.
    enum class Sending { Batches, OneRequest };

    Source source;
    // A game-friends tab and an all-friends tab.
    bool tabs;
    bool shuffled;
    Paging paging;
    // Where the page starts, or that a first page was shown.
    const engine::IntPref* pageStart;
    bool startSelected;
    Sending sending;
    RequestOrigin request;
    // Real seconds after which the wait for friends to invite lets go of the screen.
    float limit;
    // The map's dark backdrop, shown by the opener, goes with the popup.
    bool hidesBackdrop;
    // The spinner while a request waits, until its answer.
    bool spinsWhileSending;
    std::string_view sendButton;
    // A spinner over a friend's picture while it is on its way.
    PictureWait pictures;
    // Real seconds in which touch stays closed after each build of the list, after a row's tick and after the
    // select-all tick.
    float settlesAfterBuild;
    float rowLock;
    float selectAllLock;
};

class FriendPicker : public Popup {
public:
    // Builds the list again, with nothing chosen but what the kind starts with.
    void Display_FBContainer();
    void Display_FriendContainer() { Display_FBContainer(); }
    // For a device's answer: every row goes, and the list is built again.
    void Device_Callback();
    // The invite popup fills at once; with a wait it looks for invitable friends a few times first.
    void LoadInviteFriendsData(bool isLoadingBar);

    const FriendSelection& selection() const { return selection_; }

protected:
    virtual const PickerKind& kind() const = 0;

private:
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    std::vector<PickerRow> sourceRows() const;
    void showRow(Object& row, const PickerRow& friendRow);
    void CheckSelectAll();
    void OnRowPressed(const std::string& id);
    void SelectAll_InviteFriend();
    void switchTab(bool allFriends);
    void showTabs(bool shown);
    void startSending();
    void InviteFriend();
    void invite_Callback(bool isSent);
    Routine Check_InviteContainer();

    FriendSelection selection_;
    std::vector<std::string> queue_;
    bool isSendInviteFriend = false;
    // The recipients of the batch on its way, and of those sent since the queue began.
    int inFlight_ = 0;
    int reached_ = 0;
    bool isAllFriendsSelected = true;
    bool built_ = false;
    int counter = 0;
    SocialLoading loading_;
};

}  // namespace puffmere
