#include "social/social_login.h"

#include "backend/cloud_player.h"
#include "backend/records/account_link.h"
#include "core/game_controller.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/touch_gate.h"
#include "platform/cloud_heard.h"
#include "platform/graph_social_client.h"
#include "platform/local_social_service.h"
#include "platform/network_watch.h"
#include "save/game_data_manager.h"
#include "services/frequency_manager.h"
#include "social/facebook_helper.h"
#include "social/friend_progress.h"
#include "social/levels_update_manager.h"
#include "social/server_data_manager.h"
#include "social/social_display.h"

namespace puffmere {
namespace {

constexpr float loginDialogDelay = 0.4f;
constexpr float launchRecheckDelay = 1;
constexpr float platformStartDelay = 0.7f;
constexpr float indicatorHookDelay = 0.1f;
constexpr float friendReadDelay = 0.5f;
constexpr int permissionChecks = 4;
// The status of a login that the game could not finish, after the service had let the player in.
constexpr int loginNotFinished = 2;
// How long a login that waits for the account check waits before the check is asked again, when neither the cloud nor
// the device's network has said sooner that the cloud may answer again, or when the cloud answers all but the check.
constexpr float heldRetryDelay = 20;
// How long after its last reply the cloud is asked again for the least it answers, while a check that failed waits to
// hear of it: its return is heard this soon also where the game asks it nothing else.
constexpr float cloudProbeInterval = 1.5f;

// The sheet of this machine's own service asks through the screens, and the connecting popup follows its answer.
void installSignInSheet() {
    SocialClientPort::local().sheet = [](std::optional<SocialAccount> kept,
                                         std::function<void(std::optional<SocialAccount>)> answer) {
        SocialDisplay* display = socialDisplay();
        if (!display) return answer(kept ? kept : LocalSocialService::newAccount("Player"));
        display->signInSheet(std::move(kept), [answer = std::move(answer)](std::optional<SocialAccount> chosen) {
            if (chosen && socialDisplay()) {
                socialDisplay()->ConnectingDialogue();
                touchGate().DisableTouch();
            }
            answer(std::move(chosen));
        });
    };
}

// Runs `then` once the player has left the level that is being played.
Routine afterTheLevel(std::function<void()> then) {
    co_await until([] { return !screens().playsALevel(); });
    then();
}

}  // namespace

SocialLogin::SocialLogin(FacebookHelper& social) : social_(social) {
    cloudRequestSucceeded.subscribe(&social_, [this] { onCloudBack(); });
}

bool SocialLogin::isUserLoggedIn() const {
    return isInternetAvailable() && facebookInstance_ && facebookInstance_->IsUserLogedIn() && !holdsLogin();
}

void SocialLogin::initFacebook() {
    prefs::isFetchFirstTime.set(0);
    prefs::InviteDispalyList.set(0);
    prefs::InviteDispalySocialList.set(0);
    social_.FBPost_Image_Path = SocialPosting::sharePictureFolder();
    if (prefs::IsEnableFaceBook.get() == 0) {
        GetProfileInAWS(0);
        FillUserLocalLevels();
        return;
    }
    installSignInSheet();
    if (auto* graph = dynamic_cast<GraphSocialClient*>(&socialClient()))
        graph->showCode = [](std::optional<std::pair<std::string, std::string>> code) {
            if (SocialDisplay* display = socialDisplay()) display->deviceCode(std::move(code));
        };
    facebookInstance_ = std::make_unique<FBManager>();
    initialised_ = false;
    facebookInstance_->Init([this, life = social_.life(), client = facebookInstance_.get()](bool loggedIn) {
        if (!life || client != facebookInstance_.get()) return;
        initialised_ = true;
        OnInitComplete(loggedIn);
        if (!loggedIn && cloudSync().AWSSync && isInternetAvailable()) GetProfileInAWS(1);
    });
    social_.later(platformStartDelay, [this] { InitAfterSomeTime(); }, "InitAfterSomeTime");
    if (!isInternetAvailable()) social_.MeId = prefs::ServerUserId.get();
    FrequencyManager::Instance().ShowAdOnAppLuanch();
}

void SocialLogin::InitAfterSomeTime() {
    if (facebookInstance_) facebookInstance_->WSA_Init();
}

void SocialLogin::Call_LoadingIndicator() { FB_LevelsUpdateManager::Instance().EnableWifiLoadingIndicator(); }

void SocialLogin::OnInitComplete(bool loggedIn) {
    if (!isInternetAvailable()) return;
    if (loggedIn) {
        social_.MeId = prefs::ServerUserId.get();
        if (!std::exchange(isLevelsUpdateManager_, true))
            social_.later(indicatorHookDelay, [this] { Call_LoadingIndicator(); }, "Call_LoadingIndicator");
        checkPermissionAndReadProfile(0);
    } else if (isCheckFirstTime_ || prefs::isUserLoggedin.get() != 1) {
        social_.MeId = prefs::ServerUserId.get();
    } else {
        // The stored login may be reported a moment late; it is looked at once more.
        social_.later(launchRecheckDelay, [this] { CheckAfterSomeTime(); }, "CheckAfterSomeTime");
        return;
    }
    FillUserLocalLevels();
}

void SocialLogin::CheckAfterSomeTime() {
    isCheckFirstTime_ = true;
    OnInitComplete(socialClient().isLoggedIn());
}

void SocialLogin::Login(Answer done) {
    if (!facebookInstance_) {
        // The service is off: nothing opens, and nothing waits.
        FacebookHelper::OnFBLoginResponse.raise();
        if (done) done(false);
        showFacebookConnectFailed();
        return;
    }
    loginCallbackInstance_ = std::move(done);
    // A login still waiting for the account check is given up: the player chooses again.
    if (waiting_) forgetWaitingCheck();
    prefs::IsMeHandlerCalled.set(0);
    // This machine's own service asks with its sheet first; the connecting popup follows its answer.
    if (FacebookHelper::reachesAccount()) {
        if (SocialDisplay* display = socialDisplay()) display->ConnectingDialogue();
        touchGate().DisableTouch();
    }
    social_.later(
        loginDialogDelay,
        [this, client = facebookInstance_.get()] {
            if (client != facebookInstance_.get()) return;
            client->LogIn([this, life = social_.life(), client](bool success) {
                if (life && client == facebookInstance_.get()) Login_Callback(success);
            });
        },
        "FBLoginDialog");
}

void SocialLogin::Login_Callback(bool success) {
    touchGate().EnableTouch();
    if (success) {
        prefs::isUserLoggedin.set(1);
        if (prefs::IsMeHandlerCalled.get() == 0) checkPermissionAndReadProfile(0);
        prefs::IsMeHandlerCalled.set(1);
        engine::preferences().save();
    } else {
        loginFailed();
    }
    if (SocialDisplay* display = socialDisplay()) display->LoginStatusDialogue(success, 0);
}

void SocialLogin::loginFailed() {
    FacebookHelper::OnFBLoginResponse.raise();
    if (Answer done = std::exchange(loginCallbackInstance_, {})) done(false);
}

void SocialLogin::checkPermissionAndReadProfile(int attempt) {
    if (!facebookInstance_ || attempt >= permissionChecks) return;
    facebookInstance_->CheckPermission();
    facebookInstance_->Me([this, life = social_.life(), client = facebookInstance_.get()](std::optional<MeClass> me) {
        if (life && client == facebookInstance_.get()) MeHandler(std::move(me));
    });
}

void SocialLogin::MeHandler(std::optional<MeClass> me) {
    // A reply with an error, or without an id, is a failed read: no stored id changes.
    if (!me) return loginFailed();
    const std::string previous = prefs::ServerUserId.get();
    // A login that hands the device to another player waits for the account check: until that has answered, the
    // device is the player it was, in its progress and its sign-in alike, and nothing is filed under the new account.
    if (AccountLink::changesPlayer(me->me, previous))
        return askAccountCheck({std::move(*me), previous, true}, Asking::Player);
    if (waiting_) forgetWaitingCheck();
    waiting_ = WaitingCheck{*me, previous, false};
    const AccountChange change = adopt(*me, previous);
    // Whose progress the device holds is the account check's to say: it alone moves the device to this account, and
    // until it has answered, the guest's progress is filed under none but its own. One that does not answer is asked
    // again, as a held login's is; the player is signed in, and is told nothing.
    AccountLink::AfterLogin(social_.MeId, previous, change.isUserChange, whenAnswered(Asking::Player));
    finishLogin(change);
}

AccountChange SocialLogin::adopt(const MeClass& me, const std::string& previous) {
    std::string& meId = social_.MeId;
    meId = me.me;
    social_.MeName = me.name;
    AccountChange change;
    ServerDataManager& store = ServerDataManager::Instance();
    if (previous == guestId) {
        store.Update_ServerUserId(meId, social_.MeName);
        social_.friends_.Update_PlayingFriendList();
        change.isUserChange = true;
    } else if (previous != meId) {
        User_Account_Change();
        store.Check_ServerUserId(meId, social_.MeName);
        social_.lstServerFriendData.add({meId, social_.MeName});
        store.Update_ServerUserId(meId, social_.MeName);
        social_.friends_.Update_PlayingFriendList();
        change = {true, true};
    }
    // A friend list asked for before the profile was read made the player's own row without a name.
    if (ServerFriendsData* own = social_.lstServerFriendData.find(meId)) own->name = social_.MeName;
    prefs::FBLoginId.set(meId);
    prefs::ServerUserId.set(meId);
    return change;
}

void SocialLogin::finishLogin(const AccountChange& change) {
    if (!std::exchange(isLevelsUpdateManager_, true)) Call_LoadingIndicator();
    social_.accountChange = change;
    FBFirstLogin.set(1);
    engine::preferences().save();
    GameDataManager::Instance().game.setGameDataField(GameField::FBFirstLogin, 1);
    social_.later(friendReadDelay, [this] { Fatch_FBData(); }, "Fatch_FBData");
    FacebookHelper::OnFBLoginResponse.raise();
    if (Answer done = std::exchange(loginCallbackInstance_, {})) done(true);
}

void SocialLogin::askAccountCheck(WaitingCheck waiting, Asking asking) {
    const bool cover = waiting.holdsLogin && asking == Asking::Player;
    AccountLink::Check check{waiting.me.me, AccountLink::heldAccount(waiting.previous), {}, cover};
    waiting_ = std::move(waiting);
    stopWaiting();
    check.answered = whenAnswered(asking);
    AccountLink::check(std::move(check));
}

std::function<void(bool)> SocialLogin::whenAnswered(Asking asking) {
    return
        [this, life = social_.life(), client = facebookInstance_.get(), me = waiting_->me.me, asking](bool answered) {
            if (!life || client != facebookInstance_.get() || !waiting_ || waiting_->me.me != me) return;
            if (answered && waiting_->holdsLogin) return takeHeldLogin(waiting_->previous);
            if (answered) return forgetWaitingCheck();
            if (asking == Asking::Player && waiting_->holdsLogin) loginHeldBack();
            waitForTheCloud(asking);
        };
}

void SocialLogin::waitForTheCloud(Asking asking) {
    // The cloud's next answer, or the device's network back, asks again at once; a check that they asked, and that
    // failed all the same, waits for the delay, so that they ask it once, not at each of them.
    if (asking != Asking::CloudBack) {
        heldWait_ = HeldWait::TheCloud;
        networkWatch().whenBack(&social_, [this] { onCloudBack(); }, !isInternetAvailable());
        listenForTheCloud();
    }
    social_.later(heldRetryDelay, [this] { retryAccountCheck(Asking::Again); }, "RetryAccountCheck");
}

void SocialLogin::takeHeldLogin(const std::string& previous) {
    const MeClass me = std::exchange(waiting_, std::nullopt)->me;
    stopWaiting();
    controller().cancelCalls("RetryAccountCheck");
    finishLogin(adopt(me, previous));
}

// The player hears that the login did not go through and may try again; the check is asked again meanwhile, so
// that the login is taken as soon as the cloud answers.
void SocialLogin::loginHeldBack() {
    FacebookHelper::OnFBLoginResponse.raise();
    if (Answer done = std::exchange(loginCallbackInstance_, {})) done(false);
    if (SocialDisplay* display = socialDisplay()) display->LoginStatusDialogue(false, loginNotFinished);
}

void SocialLogin::forgetWaitingCheck() {
    const bool heldLogin = holdsLogin();
    waiting_.reset();
    stopWaiting();
    controller().cancelCalls("RetryAccountCheck");
    if (!heldLogin) return;
    // As the device stood before that login: nobody signed in.
    prefs::isUserLoggedin.set(0);
    facebookInstance_->Logout();
}

void SocialLogin::retryAccountCheck(Asking asking) {
    if (!waiting_) return;
    // The answer may hand the device to the other player and start the game again, or merge the account's progress
    // with the guest's: never in the middle of a level.
    if (screens().playsALevel())
        return social_.later(heldRetryDelay, [this] { retryAccountCheck(Asking::Again); }, "RetryAccountCheck");
    controller().cancelCalls("RetryAccountCheck");
    askAccountCheck(*waiting_, asking);
}

// The check that failed is asked again as soon as the cloud answers anything, or the device has its network back, so
// that the login is taken as soon as the cloud is there again; during a level, as soon as the player has left it.
void SocialLogin::onCloudBack() {
    if (!waiting_ || heldWait_ != HeldWait::TheCloud) return;
    networkWatch().forget(&social_);
    if (!screens().playsALevel()) return retryAccountCheck(Asking::CloudBack);
    heldWait_ = HeldWait::TheLevelsEnd;
    controller().start(afterTheLevel([this, life = social_.life()] {
        if (life && waiting_ && heldWait_ == HeldWait::TheLevelsEnd) retryAccountCheck(Asking::CloudBack);
    }));
}

// Nothing else that the game does may reach the cloud for a long while, on a map where the player idles: the cloud is
// asked for the least that it answers, one question at a time, each some moments after the last one's reply, until
// the check no longer waits for word of it. Not offline, where the network's return is the word, nor during a level,
// after which the switch waits for the map in any case.
void SocialLogin::listenForTheCloud() {
    if (std::exchange(listening_, true)) return;
    social_.later(cloudProbeInterval, [this] { askTheCloud(); }, "AskTheCloud");
}

void SocialLogin::askTheCloud() {
    if (!waiting_ || heldWait_ != HeldWait::TheCloud) {
        listening_ = false;
        return;
    }
    const auto again = [this] { social_.later(cloudProbeInterval, [this] { askTheCloud(); }, "AskTheCloud"); };
    if (!cloudSync().AWSSync || prefs::GDPRComply.get() != 1 || !isInternetAvailable() || screens().playsALevel())
        return again();
    // Its answer, if it has no fault, is the word that asks the check again.
    AccountLink::reachCloud([again, life = social_.life()] {
        if (life) again();
    });
}

void SocialLogin::stopWaiting() {
    heldWait_ = HeldWait::Nothing;
    networkWatch().forget(&social_);
}

void SocialLogin::User_Account_Change() {
    social_.pictures_.stop();
    prefs::InviteDispalyList.set(0);
    prefs::InviteDispalySocialList.set(0);
    ServerDataManager::Instance().lstFetchedLevelNo.clear();
    social_.friends_.forget();
    social_.requests_.forget();
    isLevelsUpdateManager_ = false;
}

void SocialLogin::Logout() {
    // Also offline: the login ends on this device whatever the network does.
    if (!facebookInstance_ || !socialClient().isLoggedIn()) return;
    if (holdsLogin()) return forgetWaitingCheck();
    // The account that leaves is checked again at its next login.
    if (waiting_) forgetWaitingCheck();
    prefs::FacebookProcessComplete.set(0);
    prefs::isUserLoggedin.set(0);
    engine::preferences().save();
    facebookInstance_->Logout();
    User_Account_Change();
    prefs::FBLoginId.set("");
    FacebookHelper::OnFBLoginResponse.raise();
}

void SocialLogin::ReAuthorized() {
    if (!facebookInstance_) return;
    isFriendListPermission_ = facebookInstance_->haveReadFriendPermission;
    facebookInstance_->Request_Permission([this, life = social_.life()](bool granted) {
        if (!life || !granted || !facebookInstance_) return;
        if (facebookInstance_->haveReadFriendPermission && !isFriendListPermission_) {
            isFriendListPermission_ = true;
            social_.getFriendData();
            social_.getInviableFriend();
        }
    });
}

void SocialLogin::Fatch_FBData() {
    if (!market().EnableFacebookFriendList) return;
    social_.CurrentTimeStep();
    social_.getFriendData();
    social_.getInviableFriend();
    social_.CheckAppRequest();
    social_.CurrentTimeStep();
}

}  // namespace puffmere
