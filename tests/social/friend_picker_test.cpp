/*
 * Opens the friend pickers on a list of invented friends and checks what they send, how they page,
 * and when they close touch or themselves. `annWithInvitable` logs Ann in, fills the list and
 * installs a `RecordingService`, which keeps each game request and can fail it or hold its answer.
 * The tests tap the real buttons, let time pass with `drive`, and compare the recorded batches
 * with the rows and ticks of the picker. The service belongs to the port, so the reference to it
 * is good until a test ends with `install(nullptr)`.
 */
#include "screens/social/friend_picker.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "locale/locale_manager.h"
#include "locale/locales.h"
#include "platform/local_social_service.h"
#include "social/facebook_helper.h"
#include "support/game.h"

namespace puffmere {
namespace {

// A service that keeps every game request it is given, and fails those it is told to; held, it answers only when
// the test lets it.
class RecordingService : public LocalSocialService {
public:
    // Holds the failed and the held requests too, since a request is noted before its answer is
    // chosen. Tests clear it to count one round by itself.
    std::vector<GameRequest> requests;
    // How many of the coming requests fail; it counts down by one per request, and 0 lets them
    // succeed.
    int failNext = 0;
    bool hold = false;
    // One closure per unanswered request, oldest first. The test answers by calling it.
    std::vector<std::function<void()>> held;
    // Success or failure is settled when the request arrives, not when it is answered, so changing
    // `failNext` later does not alter a held answer. A success names the same receivers as the
    // request did.
    void gameRequest(GameRequest request, Reply<GameRequestResult> done) override {
        requests.push_back(request);
        GameRequestResult result{{}, "1", request.to, Json{{"request", "1"}, {"to", request.to}}.dump()};
        if (failNext > 0) {
            --failNext;
            result = {{SocialFault::Cancelled, "no"}};
        }
        // Leaves before the timer is set, so a held request is answered by the test alone and not
        // a second time.
        if (hold) return held.push_back([done, result] { done(result); });
        controller().after(0, [done, result] { done(result); });
    }
};

// The string is the key in the storage, so it has to match letter for letter what the pickers
// write; under any other spelling `get` would read a different entry.
const engine::IntPref AskLifeDispalyList{"AskLifeDispalyList"};

// Logged in as Ann with this many friends who could be invited, and a service that records the requests.
RecordingService& annWithInvitable(int count) {
    drive("progress 20\nwait 2\nlogin 1001 Ann\nwait 2\nclose");
    auto service = std::make_unique<RecordingService>();
    // The account is set while the pointer still owns the service, for the login a few lines
    // below, which goes to the new service.
    service->answerNextSignIn(SocialAccount{"1001", "Ann Smith"});
    RecordingService& recording = *service;
    SocialClientPort::install(std::move(service));
    FacebookHelper::Instance().Login({});
    drive("wait 2");
    // Set by hand with a surname, so that the messages can show that they use the first name
    // alone: "Ann has asked you".
    FacebookHelper::Instance().MeName = "Ann Smith";
    auto& invitable = FacebookHelper::Instance().lstInviteFriendData;
    // Filled after the login has had its two seconds, so its own read of friends does not mix with
    // the invented ones. The ids are padded to three digits: friend 0 is 9000, friend 50 is 9050,
    // so an id tells the position in the list.
    invitable.clear();
    for (int i = 0; i < count; ++i) invitable.add({fmt::format("9{:03}", i), fmt::format("Friend{}", i)});
    return recording;
}

// Gives the picker a second to build its rows and to open touch again before a test taps anything.
Ref<FriendPicker> openPicker(std::string_view name) {
    const Ref<FriendPicker> picker = windows().open<FriendPicker>(fmt::format("Prefabs/Popups/{}", name));
    drive("wait 1");
    return picker;
}

// One size per request in sending order, so a single comparison checks both the number of batches
// and their split.
std::vector<size_t> batchSizes(const RecordingService& service) {
    std::vector<size_t> sizes;
    sizes.reserve(service.requests.size());
    for (const GameRequest& request : service.requests) sizes.push_back(request.to.size());
    return sizes;
}

// With 120 friends ticked the queue goes out as 50, 50 and 20. In the second round two failures
// are lined up but a single request is recorded: the first failure empties the queue, so the
// second is not reached.
TEST(FriendPickers, TheAskPickerSendsTheTickedInBatchesOfFiftyAndStartsAgainAfterAFailure) {
    RecordingService& service = annWithInvitable(120);
    Ref<FriendPicker> picker = openPicker("p_FBAskLife");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selection().rows().size(), 120u) << "the all-friends tab lists every invitable friend";
    EXPECT_EQ(picker->selection().selectedCount(), 0) << "nobody is ticked at first";
    driver::run("tap btn_asklive");
    drive("wait 1");
    EXPECT_TRUE(service.requests.empty()) << "a greyed send button sends nothing";

    tapButton("btn_selectall");
    drive("wait 1");
    EXPECT_TRUE(picker->selection().allSelected());
    tapButton("btn_asklive");
    drive("wait 4");
    EXPECT_EQ(batchSizes(service), (std::vector<size_t>{50, 50, 20}));
    EXPECT_EQ(service.requests[0].title, "Ask Life!");
    EXPECT_EQ(service.requests[0].message, "Ann has asked you to send life. True friend always helps!");
    EXPECT_EQ(service.requests[0].data, "ask_life|");
    EXPECT_EQ(picker->selection().selectedCount(), 0) << "the list is built again with nobody ticked";
    EXPECT_EQ(drive("state")["popups"].back(), "p_CommonPopup") << "the player is told that the asks went";
    // Closes the message, so the next taps reach the picker beneath it.
    drive("back\nwait 1");

    service.requests.clear();
    service.failNext = 2;
    tapButton("btn_selectall");
    drive("wait 1");
    tapButton("btn_asklive");
    drive("wait 4");
    EXPECT_EQ(batchSizes(service), (std::vector<size_t>{50})) << "a failure drops the rest of the queue";
    EXPECT_EQ(picker->selection().selectedCount(), 0);
    SocialClientPort::install(nullptr);
}

// What the ask and the send pickers say once their requests went, to one friend and to several.
struct LivesWords {
    const char* picker;
    // Text ids and not the words themselves; the words depend on the language and come from
    // `GetLocaleString`.
    std::string toOne, toSeveral;
};
const LivesWords livesWords[] = {{"p_FBSendLife", "txt_lifeSent", "txt_livesSent"},
                                 {"p_FBAskLife", "txt_lifeAsked", "txt_livesAsked"}};

// The message that the lives went, as a `ui` answer shows it: its text id and its words.
std::pair<std::string, std::string> livesMessage() {
    // Returns the first text on the screen whose id is one of the four in `livesWords`, and checks
    // on the way that it fits its box. An answer without `overflows` counts as fitting. An empty
    // pair means that no such message is shown, which the failure case relies on.
    const Json ui = drive("ui");
    for (const Json& text : ui["texts"]) {
        for (const LivesWords& words : livesWords) {
            if (text["id"] != words.toOne && text["id"] != words.toSeveral) continue;
            EXPECT_FALSE(text.value("overflows", false)) << text["id"] << " fits its box";
            return {text["id"], text["text"]};
        }
    }
    return {};
}

// One friend reads of a life and of that friend; several of lives and of friends, in each language in its own words;
// an ask as a send.
TEST(FriendPickers, TheLivesSentAndAskedForAreToldOfForOneFriendOrForSeveralInEveryLanguage) {
    RecordingService& service = annWithInvitable(3);
    for (const Language& language : locals) {
        SCOPED_TRACE(language.code);
        drive(fmt::format("language {}", language.code));
        for (const LivesWords& words : livesWords) {
            SCOPED_TRACE(words.picker);
            for (const bool several : {false, true}) {
                openPicker(words.picker);
                // Nobody is ticked when these pickers open, so a tap on the first row ticks
                // exactly one friend, while the other button ticks the three.
                tapButton(several ? "btn_selectall" : "FB_FriendsContainer_0");
                drive("wait 1");
                tapButton("btn_asklive");
                drive("wait 3");
                // The requests of earlier rounds stay in the record, so the last one is the one
                // just sent.
                ASSERT_EQ(batchSizes(service).back(), several ? 3u : 1u);
                const auto [id, text] = livesMessage();
                EXPECT_EQ(id, several ? words.toSeveral : words.toOne);
                EXPECT_EQ(text, GetLocaleString(id));
                // Closes twice, the message first and the picker under it, so the next round
                // starts without either.
                drive("close\nwait 1\nclose\nwait 1");
            }
            EXPECT_NE(GetLocaleString(words.toOne), GetLocaleString(words.toSeveral))
                << "also a language without a plural tells one friend apart from several";
        }
    }
    for (const LivesWords& words : livesWords) {
        service.failNext = 1;
        openPicker(words.picker);
        tapButton("FB_FriendsContainer_0");
        drive("wait 1");
        tapButton("btn_asklive");
        drive("wait 3");
        EXPECT_EQ(livesMessage().first, "") << "no word of lives that did not go, from " << words.picker;
        drive("close\nwait 1");
    }
    SocialClientPort::install(nullptr);
}

TEST(FriendPickers, ADevicesAnswerBuildsTheListAgainWithNobodyTicked) {
    annWithInvitable(3);
    const Ref<FriendPicker> picker = openPicker("p_FBSendLife");
    ASSERT_TRUE(picker);
    tapButton("btn_selectall");
    drive("wait 1");
    ASSERT_TRUE(picker->selection().allSelected());
    // Called directly in place of a device's answer. The three friends were ticked before it, so a
    // count of 0 after it proves a new build, and three children, not six, prove that the old rows
    // were removed.
    picker->Device_Callback();
    drive("wait 1");
    EXPECT_EQ(picker->selection().rows().size(), 3u);
    EXPECT_EQ(picker->selection().selectedCount(), 0);
    EXPECT_EQ(picker->object().findDeep("Content-FBFriends")->childCount(), 3) << "the old rows are gone";
    SocialClientPort::install(nullptr);
}

TEST(FriendPickers, TheAlternativesPageTheirListsAndKeepTheirTicksWhenARequestFails) {
    RecordingService& service = annWithInvitable(60);

    // The ask alternative always shows the first fifty, and says so.
    for (int opening = 0; opening < 2; ++opening) {
        // The second opening finds 50 already stored and still begins at 9000, so this picker does
        // not start from the stored value.
        const Ref<FriendPicker> asking = openPicker("p_FBAskLifeLive");
        ASSERT_TRUE(asking);
        ASSERT_EQ(asking->selection().rows().size(), 50u);
        EXPECT_EQ(asking->selection().rows().front().id, "9000");
        EXPECT_TRUE(asking->selection().allSelected()) << "everyone starts ticked";
        EXPECT_EQ(AskLifeDispalyList.get(), 50);
        drive("close\nwait 0.5");
    }

    // The send alternative, from a stored start of 50: the last ten, then the first forty, in a new order.
    AskLifeDispalyList.set(50);
    const Ref<FriendPicker> sending = openPicker("p_FBSendLife_New");
    ASSERT_TRUE(sending);
    EXPECT_EQ(sending->selection().rows().size(), 50u);
    // Fifty rows from position 50 of 60 take 50 to 59, wrap round and take 0 to 39, so the next
    // page starts at 40.
    EXPECT_EQ(AskLifeDispalyList.get(), 40);

    // A failed request keeps the page and its ticks; a sent one brings the next page.
    const std::vector<PickerRow> page = sending->selection().rows();
    // Takes one tick off, so the request can be told from a full page: 49 receivers and not 50.
    // The same 49 must go out again after the failure.
    tapButton("FB_FriendsContainer_0/btn_select");
    drive("wait 1.2");
    service.failNext = 1;
    tapButton("btn_asklive");
    drive("wait 0.1");
    EXPECT_EQ(service.requests.size(), 1u) << "a page goes out at once";
    drive("wait 2");
    ASSERT_EQ(batchSizes(service), (std::vector<size_t>{49})) << "one request for the whole page, less the unticked";
    EXPECT_EQ(service.requests[0].data, "send_life|");
    EXPECT_EQ(sending->selection().selectedCount(), 49);
    EXPECT_EQ(sending->selection().rows().front().id, page.front().id);
    tapButton("btn_asklive");
    drive("wait 2");
    EXPECT_EQ(batchSizes(service), (std::vector<size_t>{49, 49}));
    EXPECT_EQ(sending->selection().selectedCount(), 50) << "sent: the next page, everyone ticked";
    // From 40 the page takes the last twenty and then the first thirty, which leaves 30 as the
    // next start.
    EXPECT_EQ(AskLifeDispalyList.get(), 30);
    drive("close\nwait 0.5");

    // The invite alternative pages through the invitable friends on a key of its own.
    prefs::InviteDispalyList.set(0);
    const Ref<FriendPicker> inviting = openPicker("p_FBInviteFriends_Live");
    ASSERT_TRUE(inviting);
    EXPECT_EQ(inviting->selection().rows().size(), 50u);
    EXPECT_EQ(prefs::InviteDispalyList.get(), 50);
    // Cleared so that the sizes below speak of the invitations alone.
    service.requests.clear();
    tapButton("btn_invite");
    drive("wait 2");
    ASSERT_EQ(batchSizes(service), (std::vector<size_t>{50}));
    EXPECT_EQ(service.requests[0].title, "Invite Friends!");
    EXPECT_EQ(service.requests[0].message, "Ann has invited you to play Puffmere!");
    EXPECT_EQ(inviting->selection().rows().front().id, "9050") << "the next page begins where the last one ended";
    SocialClientPort::install(nullptr);
}

TEST(FriendPickers, TheSpinnerOfASendWaitsForItsAnswerHoweverLongItTakes) {
    RecordingService& service = annWithInvitable(3);
    const Ref<FriendPicker> picker = openPicker("p_FBInviteFriends");
    ASSERT_TRUE(picker);
    // Holding starts before the tap, so the invitation stays unanswered. After twenty seconds the
    // spinner must still be there, as no time limit ends it.
    service.hold = true;
    tapButton("btn_invite");
    drive("wait 20");
    ASSERT_EQ(service.held.size(), 1u);
    EXPECT_TRUE(Object::findActive("p_FBInviteFriends/LoadingBar")) << "still waiting for the answer";
    // Answers the held request; the first pair of brackets fetches the closure, the second calls
    // it.
    service.held.front()();
    drive("wait 1");
    EXPECT_FALSE(Object::findActive("p_FBInviteFriends/LoadingBar"));
    EXPECT_TRUE(picker->selection().allSelected()) << "built again, everyone ticked";
    SocialClientPort::install(nullptr);
}

TEST(FriendPickers, EachPickerClosesTouchForItsOwnMomentAfterABuildAndATick) {
    annWithInvitable(3);
    // What sets the pickers apart: `settlesAfterBuild` means that building the list closes touch
    // for a moment, `rowLocks` that a tap on a row does.
    struct Case {
        const char* name;
        bool settlesAfterBuild, rowLocks;
    };
    for (const auto& [name, settles, rowLocks] : {Case{"p_FBInviteFriends", true, false},
                                                  {"p_FBInviteFriends_Live", true, true},
                                                  {"p_FBAskLife", false, true}}) {
        const Ref<FriendPicker> picker = openPicker(name);
        ASSERT_TRUE(picker) << name;
        ASSERT_TRUE(touchGate().isTouchAvailable()) << name;
        // Built directly and checked before any time passes, because the lock after a build has
        // gone again 0.2 seconds later.
        picker->Display_FBContainer();
        EXPECT_EQ(touchGate().isTouchAvailable(), !settles) << name;
        drive("wait 0.2");
        ASSERT_TRUE(touchGate().isTouchAvailable()) << name;
        // The click is raised on the button itself, so the state of touch can be read straight
        // after it, with no time run in between.
        picker->object().findDeep("FB_FriendsContainer_0")->get<Button>().clicked.raise();
        EXPECT_EQ(touchGate().isTouchAvailable(), !rowLocks) << name;
        // A row's lock has to be over before the next picker opens, which asserts that touch is
        // available; hence the 1.1 seconds.
        drive("wait 1.1\nclose\nwait 0.5");
    }
    SocialClientPort::install(nullptr);
}

// With an empty list the controls for choosing and sending make no sense, so they have to be
// inactive, and a text takes their place.
TEST(FriendPickers, WithNobodyToListOnlyTheWayOutIsLeft) {
    annWithInvitable(0);
    const Ref<FriendPicker> picker = openPicker("p_FBSendLife");
    ASSERT_TRUE(picker);
    for (const char* hidden :
         {"FBMoveContainer", "btn_asklive", "btn_selectall", "btn_selectGameFriend", "btn_selectAllFriend"})
        EXPECT_FALSE(Object::findActive(hidden)) << hidden;
    EXPECT_TRUE(Object::findActive("txt-dontplayalone"));
    SocialClientPort::install(nullptr);
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

// Asked to wait, the invite picker looks for friends to invite every three seconds and gives up at twelve.
TEST(FriendPickers, TheInvitePickerWaitsTwelveSecondsForFriendsToInvite) {
    annWithInvitable(0);
    // Opened without `openPicker`, whose second of waiting would put the times below out of step
    // with the picker's own.
    Ref<FriendPicker> picker = windows().open<FriendPicker>("Prefabs/Popups/p_FBInviteFriends");
    ASSERT_TRUE(picker);
    picker->LoadInviteFriendsData(true);
    drive("wait 11.5");
    EXPECT_TRUE(picker) << "still looking";
    drive("wait 1");
    // The reference turns false once the picker is gone: it held at 11.5 seconds and is empty at
    // 12.5, on either side of the limit.
    EXPECT_FALSE(picker) << "closed at twelve seconds";

    picker = windows().open<FriendPicker>("Prefabs/Popups/p_FBInviteFriends");
    picker->LoadInviteFriendsData(true);
    drive("wait 7");
    // The looks fall at 3, 6, 9 and 12 seconds. A friend added at 7 is missed by the first two and
    // found at 9, which the check at 10 sees before the picker would give up.
    FacebookHelper::Instance().lstInviteFriendData.add({"9000", "Friend0"});
    drive("wait 3");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selection().rows().size(), 1u) << "found at the look at nine seconds";
    SocialClientPort::install(nullptr);
}

}  // namespace
}  // namespace puffmere
