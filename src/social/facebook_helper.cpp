#include "social/facebook_helper.h"

#include <random>

#include "backend/cloud_player.h"
#include "backend/data_base_manager.h"
#include "backend/records/account_link.h"
#include "core/game_controller.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "platform/graph_social_client.h"
#include "platform/local_social_service.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/frequency_manager.h"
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
constexpr std::string_view sharePicturePath = "/serverdata/puffmere/fbpost/";

SocialDisplay* installedDisplay = nullptr;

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

std::string sharePictureHost() {
    const char* host = std::getenv("PUFFMERE_SHARE_PICTURE_HOST");
    return host ? host : "https://images.puffmere.example";
}

}  // namespace

void installSocialDisplay(SocialDisplay* display) { installedDisplay = display; }
SocialDisplay* socialDisplay() { return installedDisplay; }

FacebookHelper& FacebookHelper::Instance() {
    static engine::PerRun<FacebookHelper> instance;
    return *instance;
}

bool FacebookHelper::reachesAccount() { return socialClient().reachesAccount(); }

bool FacebookHelper::isUserLoggedIn() const {
    return isInternetAvailable() && facebookInstance_ && facebookInstance_->IsUserLogedIn();
}

void FacebookHelper::later(float seconds, std::function<void()> call, std::string_view name) {
    controller().afterReal(
        seconds,
        [life = life(), call = std::move(call)] {
            if (life) call();
        },
        name);
}

void FacebookHelper::CurrentTimeStep() { currentFbTimestamp = Time::wall(); }

double FacebookHelper::DateTimeToUnixTimestamp(UnixTime local) { return static_cast<double>(local - toLocal(0)); }

UnixTime FacebookHelper::UnixTimeStampToDateTime(double seconds) {
    if (seconds == 0) return toLocal(utcNow());
    return toLocal(0) + static_cast<UnixTime>(seconds);
}

void FacebookHelper::startAtLaunch() {
    // The restore's flags and hooks come with the service, and follow the screen's turns from now on.
    FB_LevelsUpdateManager::Instance();
    controller().after(0, [] {
        if (prefs::GDPRComply.get() == 1) Instance().initFacebook();
    });
}

void FacebookHelper::initFacebook() {
    prefs::isFetchFirstTime.set(0);
    prefs::InviteDispalyList.set(0);
    prefs::InviteDispalySocialList.set(0);
    FBPost_Image_Path = sharePictureHost() + std::string(sharePicturePath);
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
    facebookInstance_->Init([this, life = life(), client = facebookInstance_.get()](bool loggedIn) {
        if (!life || client != facebookInstance_.get()) return;
        initialised_ = true;
        OnInitComplete(loggedIn);
        if (!loggedIn && session().AWSSync && isInternetAvailable()) GetProfileInAWS(1);
    });
    later(platformStartDelay, [this] { InitAfterSomeTime(); }, "InitAfterSomeTime");
    if (!isInternetAvailable()) MeId = prefs::ServerUserId.get();
    FrequencyManager::Instance().ShowAdOnAppLuanch();
}

void FacebookHelper::InitAfterSomeTime() {
    if (facebookInstance_) facebookInstance_->WSA_Init();
}

void FacebookHelper::Call_LoadingIndicator() { FB_LevelsUpdateManager::Instance().EnableWifiLoadingIndicator(); }

void FacebookHelper::OnInitComplete(bool loggedIn) {
    if (!isInternetAvailable()) return;
    if (loggedIn) {
        MeId = prefs::ServerUserId.get();
        if (!std::exchange(isLevelsUpdateManager_, true))
            later(indicatorHookDelay, [this] { Call_LoadingIndicator(); }, "Call_LoadingIndicator");
        checkPermissionAndReadProfile(0);
    } else if (isCheckFirstTime_ || prefs::isUserLoggedin.get() != 1) {
        MeId = prefs::ServerUserId.get();
    } else {
        // The stored login may be reported a moment late; it is looked at once more.
        later(launchRecheckDelay, [this] { CheckAfterSomeTime(); }, "CheckAfterSomeTime");
        return;
    }
    FillUserLocalLevels();
}

void FacebookHelper::CheckAfterSomeTime() {
    isCheckFirstTime_ = true;
    OnInitComplete(socialClient().isLoggedIn());
}

void FacebookHelper::Login(Answer done) {
    if (!facebookInstance_) {
        // The service is off: nothing opens, and nothing waits.
        OnFBLoginResponse.raise();
        if (done) done(false);
        showFacebookConnectFailed();
        return;
    }
    loginCallbackInstance_ = std::move(done);
    prefs::IsMeHandlerCalled.set(0);
    // This machine's own service asks with its sheet first; the connecting popup follows its answer.
    if (reachesAccount()) {
        if (SocialDisplay* display = socialDisplay()) display->ConnectingDialogue();
        touchGate().DisableTouch();
    }
    later(
        loginDialogDelay,
        [this, client = facebookInstance_.get()] {
            if (client != facebookInstance_.get()) return;
            client->LogIn([this, life = life(), client](bool success) {
                if (life && client == facebookInstance_.get()) Login_Callback(success);
            });
        },
        "FBLoginDialog");
}

void FacebookHelper::Login_Callback(bool success) {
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

void FacebookHelper::loginFailed() {
    OnFBLoginResponse.raise();
    if (Answer done = std::exchange(loginCallbackInstance_, {})) done(false);
}

void FacebookHelper::checkPermissionAndReadProfile(int attempt) {
    if (!facebookInstance_ || attempt >= permissionChecks) return;
    facebookInstance_->CheckPermission();
    facebookInstance_->Me([this, life = life(), client = facebookInstance_.get()](std::optional<MeClass> me) {
        if (life && client == facebookInstance_.get()) MeHandler(std::move(me));
    });
}

void FacebookHelper::MeHandler(std::optional<MeClass> me) {
    // A reply with an error, or without an id, is a failed read: no stored id changes.
    if (!me) return loginFailed();
    MeId = me->me;
    MeName = me->name;
    const std::string previous = prefs::ServerUserId.get();
    AccountChange change;
    ServerDataManager& store = ServerDataManager::Instance();
    if (previous == guestId) {
        store.Update_ServerUserId(MeId, MeName);
        Update_PlayingFriendList();
        change.isUserChange = true;
    } else if (previous != MeId) {
        User_Account_Change();
        store.Check_ServerUserId(MeId, MeName);
        lstServerFriendData.add({MeId, MeName});
        store.Update_ServerUserId(MeId, MeName);
        Update_PlayingFriendList();
        change = {true, true};
    }
    prefs::FBLoginId.set(MeId);
    prefs::ServerUserId.set(MeId);
    // Whose progress the device holds is the account check's to say: it alone moves the device to this account.
    AccountLink::AfterLogin(MeId, previous, change.isUserChange);
    if (!std::exchange(isLevelsUpdateManager_, true)) Call_LoadingIndicator();
    accountChange = change;
    FBFirstLogin.set(1);
    engine::preferences().save();
    GameDataManager::Instance().game.setGameDataField(GameField::FBFirstLogin, 1);
    later(friendReadDelay, [this] { Fatch_FBData(); }, "Fatch_FBData");
    OnFBLoginResponse.raise();
    if (Answer done = std::exchange(loginCallbackInstance_, {})) done(true);
}

void FacebookHelper::User_Account_Change() {
    pictures_.stop();
    invitePictures_.stop();
    prefs::InviteDispalyList.set(0);
    prefs::InviteDispalySocialList.set(0);
    ServerDataManager::Instance().lstFetchedLevelNo.clear();
    lstServerFriendData.clear();
    lstappRequestsData.clear();
    lstInviteFriendData.clear();
    lstPlayingFriendLevelData.clear();
    lstServerAllFriendId.clear();
    CurrentRetrievingLevelNo = -1;
    isLevelsUpdateManager_ = false;
}

void FacebookHelper::Logout() {
    // Also offline: the login ends on this device whatever the network does.
    if (!facebookInstance_ || !socialClient().isLoggedIn()) return;
    prefs::FacebookProcessComplete.set(0);
    prefs::isUserLoggedin.set(0);
    engine::preferences().save();
    facebookInstance_->Logout();
    User_Account_Change();
    prefs::FBLoginId.set("");
    OnFBLoginResponse.raise();
}

void FacebookHelper::ReAuthorized() {
    if (!facebookInstance_) return;
    isFriendListPermission_ = facebookInstance_->haveReadFriendPermission;
    facebookInstance_->Request_Permission([this, life = life()](bool granted) {
        if (!life || !granted || !facebookInstance_) return;
        if (facebookInstance_->haveReadFriendPermission && !isFriendListPermission_) {
            isFriendListPermission_ = true;
            getFriendData();
            getInviableFriend();
        }
    });
}

void FacebookHelper::Fatch_FBData() {
    if (!market().EnableFacebookFriendList) return;
    CurrentTimeStep();
    getFriendData();
    getInviableFriend();
    CheckAppRequest();
    CurrentTimeStep();
}

void FacebookHelper::MeAddInServerLst() {
    if (lstServerFriendData.contains(MeId)) return;
    ServerDataManager::Instance().Check_ServerUserId(MeId, MeName);
    lstServerFriendData.add({MeId, MeName});
    // The player's own progress, which the cloud's answer may have brought before the row existed.
    FillUserLocalLevels();
}

void FacebookHelper::Update_PlayingFriendList() {
    const bool meHadRow = lstServerFriendData.contains(MeId);
    if (meHadRow) {
        lstPlayingFriendLevelData.adoptGuest(MeId, true);
        return;
    }
    ServerFriendsData* guest = lstServerFriendData.find(guestId);
    if (!guest) return;
    guest->id = MeId;
    guest->name = MeName;
    lstPlayingFriendLevelData.adoptGuest(MeId, false);
}

std::vector<const ServerFriendsData*> FacebookHelper::friendsOnly() const {
    std::vector<const ServerFriendsData*> friends;
    for (const ServerFriendsData& row : lstServerFriendData)
        if (row.id != MeId) friends.push_back(&row);
    return friends;
}

// Friends

void FacebookHelper::getFriendData() {
    if (!isUserLoggedIn() || !market().EnableFacebookFriendList) return;
    MeAddInServerLst();
    facebookInstance_->GetFriend_Server(
        [this, life = life(), client = facebookInstance_.get()](std::vector<FriendsClass> friends) {
            if (life && client == facebookInstance_.get()) FriendsHandler(friends);
        });
}

void FacebookHelper::FriendsHandler(const std::vector<FriendsClass>& friends) {
    CurrentTimeStep();
    for (const FriendsClass& friendRow : friends) {
        if (friendRow.uid == MeId) continue;
        if (ServerFriendsData* known = lstServerFriendData.find(friendRow.uid)) {
            if (!known->isImageLoaded) pictures_.queue(known->id);
            continue;
        }
        pictures_.queue(friendRow.uid);
        lstServerAllFriendId.push_back(friendRow.uid);
        ServerDataManager::Instance().Check_ServerUserId(friendRow.uid, friendRow.name);
        lstServerFriendData.add({friendRow.uid, friendRow.name});
    }
    UpdateRequest();
    if (const ServerFriendsData* me = lstServerFriendData.find(MeId); me && !me->isImageLoaded) pictures_.queue(MeId);
    if (session().AWSSync) GetFriendsLastUnlockedLevels();
    if (std::ranges::find(lstServerAllFriendId, MeId) == lstServerAllFriendId.end())
        lstServerAllFriendId.push_back(MeId);
    FetchImageFromUserId();
}

void FacebookHelper::getInviableFriend() {
    if (!isUserLoggedIn()) return;
    facebookInstance_->GetInvitableFriends(
        [this, life = life(), client = facebookInstance_.get()](std::vector<InvitableFriends> friends) {
            if (life && client == facebookInstance_.get()) InviteFriendHandler(friends);
        });
}

void FacebookHelper::InviteFriendHandler(const std::vector<InvitableFriends>& friends) {
    lstInviteFriendData.clear();
    for (const InvitableFriends& friendRow : friends) {
        invitePictures_.queue(friendRow.uid, friendRow.url.empty() ? std::nullopt : std::optional(friendRow.url));
        lstInviteFriendData.add({friendRow.uid, friendRow.name});
    }
    if (facebookInstance_)
        invitePictures_.start(*facebookInstance_, [this](const std::string& id, const std::string& sprite) {
            InviteFriendsData* row = lstInviteFriendData.find(id);
            if (!row) return;
            row->SpritePhoto = sprite;
            row->isImageLoaded = true;
            OnUserInviteImages.raise(id);
        });
}

void FacebookHelper::FetchImageFromUserId() {
    if (!facebookInstance_) return;
    pictures_.start(*facebookInstance_,
                    [this](const std::string& id, const std::string& sprite) { pictureLoaded(id, sprite); });
}

void FacebookHelper::pictureLoaded(const std::string& id, const std::string& sprite) {
    // After a logout the rows are gone, and the picture with them.
    ServerFriendsData* row = lstServerFriendData.find(id);
    if (!row) return;
    row->SpritePhoto = sprite;
    row->isImageLoaded = true;
    OnUserInviteImages.raise(id);
}

// Requests

void FacebookHelper::UpdateRequest() {
    CurrentTimeStep();
    RequestStamps& stamps = GameDataManager::Instance().requestStamps;
    for (ServerFriendsData& row : lstServerFriendData) {
        if (row.id == MeId) continue;
        for (const RequestKind& kind : requestKinds) {
            if (!kind.flag) continue;
            const SocialRequest request{MeId, row.id, std::string(kind.data)};
            const bool over = coolDownOver(currentFbTimestamp, stamps.Get_RequestTimeStamp(request));
            if (over) stamps.Remove_FBAppRequestNode(request);
            row.*kind.flag = over;
        }
    }
}

void FacebookHelper::CheckAppRequest(Answer done) {
    if (!isUserLoggedIn()) return;
    if (isAppRequestCompleted_) {
        if (done) {
            done(true);
            checkAppRequestCallbacks_.push_back(std::move(done));
        }
        return;
    }
    if (done) checkAppRequestCallbacks_.push_back(std::move(done));
    isAppRequestCompleted_ = true;
    facebookInstance_->GetAppRequests(
        [this, life = life(), client = facebookInstance_.get()](std::optional<std::vector<AppRequestsClass>> requests) {
            if (life && client == facebookInstance_.get()) AppReqHandler(requests);
        });
}

void FacebookHelper::AppReqHandler(const std::optional<std::vector<AppRequestsClass>>& requests) {
    UpdateRequest();
    // A read that failed leaves the inbox as it was.
    if (requests) {
        ReceivedRequests sorted = sortReceived(*requests);
        for (const std::string& id : sorted.toDelete) facebookInstance_->DeleteRequests(id);
        lstappRequestsData = std::move(sorted.listed);
    }
    isAppRequestCompleted_ = false;
    std::vector<Answer> waiting = std::exchange(checkAppRequestCallbacks_, {});
    if (waiting.empty()) OnCheckAppRequest.raise();
    for (const Answer& done : waiting) done(true);
}

void FacebookHelper::AppRequestClose(bool close) {
    if (close) CheckAppRequest();
    OnCheckAppRequest.raise();
}

void FacebookHelper::deleteRequest(const std::string& requestId) {
    std::erase_if(lstappRequestsData, [&](const FbAppRequestData& r) { return r.request_id == requestId; });
    if (facebookInstance_) facebookInstance_->DeleteRequests(requestId);
}

void FacebookHelper::SendAppRequest(std::string title, std::string message, const std::vector<std::string>& to,
                                    std::string_view kind, std::string_view value,
                                    const std::vector<std::string>& /*excluded*/, Answer done) {
    if (!facebookInstance_ || to.empty()) {
        if (done) controller().after(0, [done] { done(false); });
        return;
    }
    facebookInstance_->SendAppRequest(
        {std::move(title), std::move(message), requestData(kind, value), to},
        [this, life = life(), kind = std::string(kind), done = std::move(done)](std::vector<std::string> recipients) {
            if (!life) return;
            SentRequest_Callback(kind, recipients, done);
        });
}

void FacebookHelper::SentRequest_Callback(const std::string& kind, const std::vector<std::string>& recipients,
                                          const Answer& done) {
    CurrentTimeStep();
    const RequestKind* known = findRequestKind(kind);
    if (!recipients.empty() && prefs::LifeSentFromMessage.get() == 0 && known && known->flag) {
        RequestStamps& stamps = GameDataManager::Instance().requestStamps;
        for (const std::string& id : recipients) {
            ServerFriendsData* row = lstServerFriendData.find(id);
            if (!row || id == MeId) continue;
            const SocialRequest request{MeId, id, kind};
            stamps.Remove_FBAppRequestNode(request);
            row->*known->flag = false;
            stamps.Insert_FBAppRequestNode(request, currentFbTimestamp);
        }
    }
    if (done) done(!recipients.empty());
    prefs::LifeSentFromMessage.set(0);
}

// Posts and scores

void FacebookHelper::PostMessageDialog(std::string_view link, std::string_view linkName, std::string_view pictureUrl,
                                       std::string_view message, const Answer& done) {
    if (!facebookInstance_) {
        if (done) controller().after(0, [done] { done(false); });
        return;
    }
    // This machine's own service reaches no network: it says so, and nothing counts as shared. The service is still
    // shown what would have gone, which it keeps and posts nowhere.
    if (!reachesAccount()) {
        socialClient().shareLink(
            {std::string(link), std::string(message), std::string(linkName), std::string(pictureUrl)},
            [](const DialogResult&) {});
        ShowMessage("txt_note", "txt_nothingPosted");
        if (done) controller().after(0, [done] { done(false); });
        return;
    }
    // The dialog's title is the message, and its description the link's name.
    facebookInstance_->PostDialog(
        {std::string(link), std::string(message), std::string(linkName), std::string(pictureUrl)},
        [life = life(), done](bool posted) {
            if (life && done) done(posted);
        });
}

void FacebookHelper::postLevel(int level) {
    if (facebookInstance_) facebookInstance_->SetScore(level, [](bool) {});
}

void FacebookHelper::Check_Level_User_Score(int level) {
    if (!lstPlayingFriendLevelData.find(MeId, level)) lstPlayingFriendLevelData.raise(MeId, level, 0);
}

std::vector<std::string> FacebookHelper::Fetch_Level_Data(std::vector<std::string>& levels) {
    ServerDataManager& store = ServerDataManager::Instance();
    std::vector<int>& asked = store.lstFetchedLevelNo;
    const auto wasAsked = [&](const std::string& level) {
        const std::optional<int> number = parseInt(level);
        return !number || std::ranges::find(asked, *number) != asked.end();
    };
    if (!store.isServerAvaiable || !isUserLoggedIn() || levels.empty() || wasAsked(levels.front())) return {};
    std::vector<std::string> fetch{levels.front()};
    asked.push_back(*parseInt(levels.front()));
    levels.erase(levels.begin());
    for (const std::string& level : levels) {
        if (wasAsked(level)) continue;
        fetch.push_back(level);
        asked.push_back(*parseInt(level));
    }
    return fetch;
}

void FacebookHelper::Fatch_All_Level_Score() {
    if (lstServerAllFriendId.empty()) return;
    ServerDataManager::Instance().GetUserFriendDataFromLocal(lstServerAllFriendId);
    GetFriendsSingleLevelData(profile().LastUnlockedLevel);
}

void FacebookHelper::GetFriendsSingleLevelData(std::vector<std::string> levels) {
    // The older score store is never asked in this game: friends' scores come from the cloud's level table.
    static_cast<void>(levels);
    OnServerFatchResponse.raise();
}

}  // namespace puffmere
