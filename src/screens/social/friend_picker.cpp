/*
 * Builds a list of friends to tick and sends one kind of request to the ticked ones, with a
 * PickerKind row deciding each difference between the popups. Display_FBContainer fills the
 * selection from sourceRows and makes one child object for each row, so a row's index and its
 * child's index must stay equal. startSending copies the ticked ids into a queue, InviteFriend
 * sends from it, and invite_Callback either ends the sending or schedules InviteFriend again.
 * isSendInviteFriend is set from a request until its answer and freezes ticks, tabs and further
 * sends meanwhile.
 */
#include "screens/social/friend_picker.h"

#include <random>

#include "core/messages.h"
#include "core/touch_gate.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// Shared by two kinds: askPickerLive writes the batch size here when it cuts its list, and
// sendPickerNew reads its page start from here and stores the next one.
const engine::IntPref AskLifeDispalyList{"AskLifeDispalyList"};

using Source = PickerKind::Source;
using Paging = PickerKind::Paging;
using Sending = PickerKind::Sending;

using enum RequestOrigin;

constexpr std::string_view sendLives = "btn_asklive";
constexpr std::string_view invite = "btn_invite";

// clang-format off
constexpr PickerKind askPicker      {Source::FriendsThenInvitable, true,  false, Paging::All,       nullptr,                   false, Sending::Batches,    AskPicker,    10, true,  true,  sendLives, PictureWait::WithSpinner, 0, 1, 1};
const PickerKind askPickerLive      {Source::FriendsThenInvitable, true,  false, Paging::FirstPage, &AskLifeDispalyList,       true,  Sending::OneRequest, AskPicker,    10, false, false, sendLives, PictureWait::Quietly,     0, 1, 1};
constexpr PickerKind sendPicker     {Source::FriendsThenInvitable, true,  false, Paging::All,       nullptr,                   false, Sending::Batches,    SendPicker,   10, true,  true,  sendLives, PictureWait::WithSpinner, 0, 1, 1};
const PickerKind sendPickerNew      {Source::FriendsThenInvitable, true,  true,  Paging::Wrapping,  &AskLifeDispalyList,       true,  Sending::OneRequest, SendPicker,   10, false, false, sendLives, PictureWait::Quietly,     0, 1, 1};
constexpr PickerKind invitePicker   {Source::InvitableOnly,        false, false, Paging::All,       nullptr,                   true,  Sending::Batches,    InvitePicker, 15, false, true,  invite,    PictureWait::WithSpinner, 0.1f, 0, 0.2f};
const PickerKind invitePickerLive   {Source::InvitableOnly,        false, false, Paging::Wrapping,  &prefs::InviteDispalyList, true,  Sending::OneRequest, InvitePicker, 15, false, false, invite,    PictureWait::Quietly,     0.1f, 1, 1};
// clang-format on

constexpr float nextBatchDelay = 0.5f;
// Four waits of three seconds make 12 in all, which stays inside the 15 second limit that the
// invite kinds give the spinner.
constexpr float inviteWait = 3;
constexpr int inviteWaits = 3;

template <class T>
void shuffle(std::vector<T>& list) {
    // Seeded once, at the first shuffle, and kept, so that later shuffles go on in the same
    // sequence.
    static std::mt19937 generator{std::random_device{}()};
    std::ranges::shuffle(list, generator);
}

}  // namespace

void FriendPicker::onCreate() {
    onPress(kind().sendButton, [this] { startSending(); }, {.delay = 0, .lock = 1});
    onPress("btn_selectall", [this] { SelectAll_InviteFriend(); }, {.delay = 0, .lock = kind().selectAllLock});
    closeOn("btn-close", {.delay = 0.5f});
    if (kind().tabs) {
        onClick("btn_selectGameFriend", [this] { switchTab(false); });
        onClick("btn_selectAllFriend", [this] { switchTab(true); });
    }
    showTabs(kind().tabs);
}

// A picker without tabs may have a layout without them.
void FriendPicker::showTabs(bool shown) {
    for (const std::string_view tab : {"btn_selectGameFriend", "btn_selectAllFriend"})
        if (const Ref<Object> found = object().findDeep(tab)) found->setActive(shown);
}

// An opener may have called LoadInviteFriendsData before this runs. A second fill would undo its
// ticks and, for a Wrapping kind, move on to another page.
void FriendPicker::onStart() {
    if (!built_) Display_FBContainer();
}

void FriendPicker::onDisable() {
    if (kind().hidesBackdrop)
        if (const Ref<Object> backdrop = Object::findActive("Help_BlackBG")) backdrop->hide();
}

void FriendPicker::LoadInviteFriendsData(bool isLoadingBar) {
    // The opener fills it; it does not fill itself as well.
    built_ = true;
    if (!isLoadingBar) return Display_FBContainer();
    restart(Check_InviteContainer(), "Check_InviteContainer");
}

Routine FriendPicker::Check_InviteContainer() {
    loading_.start(*this, kind().limit);
    // Looked for at once and every three seconds; still nobody three seconds after the fourth look, it closes.
    while (FacebookHelper::Instance().lstInviteFriendData.empty()) {
        co_await realSeconds(inviteWait);
        if (counter >= inviteWaits) {
            close();
            co_return;
        }
        ++counter;
    }
    Display_FBContainer();
}

// Gathers the rows in the order friends, then invitable, and cuts them to the kind's page.
// Although const, it can write the stored page start, so it should run just once for each build of
// the list.
std::vector<PickerRow> FriendPicker::sourceRows() const {
    const FacebookHelper& social = FacebookHelper::Instance();
    const bool startSelected = kind().startSelected;
    std::vector<PickerRow> friends, invitable;
    if (kind().source == Source::FriendsThenInvitable)
        for (const ServerFriendsData* row : social.friendsOnly())
            friends.push_back({row->id, row->name, startSelected});
    // On the game-friends tab the invitable ones are left out. A kind without tabs has no such
    // choice and takes both groups.
    if (kind().source == Source::InvitableOnly || isAllFriendsSelected || !kind().tabs)
        for (const InviteFriendsData& row : social.lstInviteFriendData)
            invitable.push_back({row.id, row.name, startSelected});
    if (kind().source == Source::FriendsThenInvitable && kind().tabs && !isAllFriendsSelected) invitable.clear();
    if (kind().shuffled) {
        shuffle(friends);
        shuffle(invitable);
    }
    friends.insert(friends.end(), invitable.begin(), invitable.end());
    // Mixes the two groups, which until here stood one after the other.
    if (kind().shuffled && !invitable.empty()) shuffle(friends);
    if (kind().paging == Paging::All) return friends;
    if (kind().paging == Paging::FirstPage) {
        // A list that fits one request is shown whole and leaves the stored value alone. Of 120
        // friends the first 50 stay and 50 is stored.
        if (friends.size() <= requestBatch) return friends;
        friends.resize(requestBatch);
        kind().pageStart->set(requestBatch);
        return friends;
    }
    // The positions index the merged list, so the page must be worked out from its final size,
    // after both groups have been joined.
    const Page page = wrapPage(static_cast<int>(friends.size()), kind().pageStart->get(), requestBatch);
    if (page.nextStart) kind().pageStart->set(*page.nextStart);
    std::vector<PickerRow> shown;
    shown.reserve(page.positions.size());
    for (const int position : page.positions) shown.push_back(friends[static_cast<size_t>(position)]);
    return shown;
}

// Replaces the rows and their ticks together. Ticks made by the player are lost here, since the
// selection is filled anew from the kind's starting state.
void FriendPicker::Display_FBContainer() {
    built_ = true;
    Object& content = part("Content-FBFriends");
    content.destroyChildren();
    selection_.fill(sourceRows());
    const bool none = selection_.empty();
    setShown("FBMoveContainer", !none);
    setShown(kind().sendButton, !none);
    setShown("btn_selectall", !none);
    setShown("txt-dontplayalone", none);
    // An empty list leaves only the way out, until the popup opens again.
    if (none) showTabs(false);
    if (none)
        setText("txt-dontplayalone", FacebookHelper::reachesAccount() ? "txt_dontPlayAlone" : "txt_dontPlayAloneHere");
    for (size_t i = 0; i < selection_.rows().size(); ++i) {
        const PickerRow& friendRow = selection_.rows()[i];
        Object& row = instantiate("Prefabs/Popups/p_FBInviteFriendContainer", content);
        row.name = "FB_FriendsContainer_" + std::to_string(i);
        showRow(row, friendRow);
        // The id is copied because the next build refills the selection, and a reference to this
        // row would then dangle.
        listen(row.get<Button>().clicked, [this, id = friendRow.id] {
            if (!touchGate().isTouchAvailable()) return;
            AddButtonTouchEffect(nullptr);
            if (kind().rowLock > 0) touchGate().DisableTouchForDelay(kind().rowLock);
            OnRowPressed(id);
        });
    }
    CheckSelectAll();
    if (kind().settlesAfterBuild > 0) touchGate().DisableTouchForDelay(kind().settlesAfterBuild);
    // Ends the spinner that Check_InviteContainer started. A build that had no spinner passes here
    // too.
    loading_.stop();
}

void FriendPicker::Device_Callback() {
    part("Content-FBFriends").destroyChildren();
    Display_FBContainer();
}

void FriendPicker::showRow(Object& row, const PickerRow& friendRow) {
    row.get<Text>("txt-username").setText(shownName(friendRow.name, 19, 18));
    showFriendPicture(row.child("img-fbuserframe/FBLevelFRImg"), friendRow.id, kind().pictures);
    row.child("btn_select/img-icon").setActive(friendRow.selected);
}

void FriendPicker::OnRowPressed(const std::string& id) {
    // toggle must come before the search: when it refuses the id the method ends here, so the row
    // found below exists and can be dereferenced.
    if (isSendInviteFriend || !selection_.toggle(id)) return;
    const auto& rows = selection_.rows();
    const auto at = std::ranges::find(rows, id, &PickerRow::id);
    // The third row in the selection has index 2 and is the child at index 2, which holds as long
    // as both are built in one order.
    part("Content-FBFriends")
        .child(static_cast<int>(at - rows.begin()))
        .child("btn_select/img-icon")
        .setActive(at->selected);
    CheckSelectAll();
}

void FriendPicker::SelectAll_InviteFriend() {
    if (isSendInviteFriend) return;
    selection_.selectAll();
    Object& content = part("Content-FBFriends");
    // Each icon is read back from the selection rather than simply switched on, so the screen
    // shows what selectAll really chose.
    for (int i = 0; i < content.childCount(); ++i)
        content.child(i).child("btn_select/img-icon").setActive(selection_.rows()[static_cast<size_t>(i)].selected);
    CheckSelectAll();
}

void FriendPicker::CheckSelectAll() {
    setShown("btn_selectall/img-icon", selection_.allSelected());
    setShown(std::string(kind().sendButton) + "/img-disable", selection_.selectedCount() == 0);
}

// Changes the tab and its look at once but rebuilds the list half a second later. A press on the
// tab already open is ignored, as it would cost the player the ticks.
void FriendPicker::switchTab(bool allFriends) {
    if (!touchGate().isTouchAvailable() || isAllFriendsSelected == allFriends || isSendInviteFriend) return;
    isAllFriendsSelected = allFriends;
    touchGate().DisableTouchForDelay();
    AddButtonTouchEffect(&part(allFriends ? "btn_selectAllFriend" : "btn_selectGameFriend"));
    setShown("btn_selectAllFriend/img-disable", !allFriends);
    setShown("btn_selectGameFriend/img-disable", allFriends);
    after(0.5f, [this] { Display_FBContainer(); }, "Display_FBContainer");
}

void FriendPicker::startSending() {
    // The ticks on screen are the recipients; a greyed button sends nothing.
    if (isSendInviteFriend || selection_.selectedCount() == 0) return;
    // Checked before the queue is filled, so that the ticks stay and the same press can be made
    // again once there is a connection.
    if (!isInternetAvailable()) return showNoConnection();
    // A copy of the ids, fixed at the press: what is sent no longer depends on the rows on screen.
    queue_ = selection_.selectedIds();
    if (kind().spinsWhileSending) loading_.start(*this);
    // A page goes out at once; a queue after a moment, batch by batch.
    if (kind().sending == Sending::OneRequest) return InviteFriend();
    after(GameController::Invokedelay, [this] { InviteFriend(); }, "InviteFriend");
}

// Sends the next part of the queue, or finishes when nothing is left. With 120 ticked in Batches,
// requests go to 50, 50 and 20 friends, and a fourth call finds the queue empty, rebuilds the list
// and reports 120.
void FriendPicker::InviteFriend() {
    if (queue_.empty()) {
        loading_.stop();
        Display_FBContainer();
        // The exchange also sets the count back to 0, so the next sending does not include this
        // one's recipients.
        sayWhenLifeRequestWent(requestText(kind().request).kind, std::exchange(reached_, 0));
        return;
    }
    if (isSendInviteFriend) return;
    const std::vector<std::string> recipients =
        takeBatch(queue_, kind().sending == Sending::OneRequest ? static_cast<int>(queue_.size()) : requestBatch);
    // Flag and count are set before the request leaves, so that an answer arriving within the call
    // itself finds them right and its reset is not overwritten.
    isSendInviteFriend = true;
    inFlight_ = static_cast<int>(recipients.size());
    // The popup may be closed before the answer comes. The callback therefore holds a Ref and does
    // nothing when the popup is gone.
    sendRequest(kind().request, recipients, [self = Ref(this)](bool isSent) {
        if (self) self->invite_Callback(isSent);
    });
}

// Takes the answer to one request. In Batches a failure drops the rest of the queue but keeps what
// was reached: if the second of three batches fails, the next InviteFriend call ends the sending
// and reports 50.
void FriendPicker::invite_Callback(bool isSent) {
    isSendInviteFriend = false;
    // The OneRequest kinds show no spinner while sending, so there is none to stop on this path.
    if (kind().sending == Sending::OneRequest) {
        // A page goes out whole; one that did not keeps its ticks for another try.
        queue_.clear();
        if (isSent) Display_FBContainer();
        sayWhenLifeRequestWent(requestText(kind().request).kind, isSent ? inFlight_ : 0);
        return;
    }
    if (isSent) reached_ += inFlight_;
    if (!isSent) queue_.clear();
    // Also scheduled after a failure, because the empty queue is what makes InviteFriend stop the
    // spinner and rebuild the list.
    after(nextBatchDelay, [this] { InviteFriend(); }, "InviteFriend");
}

// The six members of the family.
template <const PickerKind& row>
class PickerOf : public FriendPicker {
    // The table row is a template argument, which makes each alias below a class of its own that
    // can be registered separately.
    const PickerKind& kind() const override { return row; }
};

using s_FBAskLife = PickerOf<askPicker>;
using s_FBAskLifeLive = PickerOf<askPickerLive>;
using s_FBSendLife = PickerOf<sendPicker>;
using s_FBSendLife_New = PickerOf<sendPickerNew>;
using s_FBInviteFriends = PickerOf<invitePicker>;
using s_FBInviteFriends_Live = PickerOf<invitePickerLive>;
REGISTER_COMPONENT(s_FBAskLife);
REGISTER_COMPONENT(s_FBAskLifeLive);
REGISTER_COMPONENT(s_FBSendLife);
REGISTER_COMPONENT(s_FBSendLife_New);
REGISTER_COMPONENT(s_FBInviteFriends);
REGISTER_COMPONENT(s_FBInviteFriends_Live);

}  // namespace puffmere
