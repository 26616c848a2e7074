// The social helper's login: the service's start once the player has consented, the stored login looked at again at
// launch, the interactive login, the profile read with what it tells of the account, the friends' permission asked
// again, and the logout. It owns the client through which every other part reaches the network.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "social/fb_manager.h"

namespace puffmere {

class FacebookHelper;
struct AccountChange;

class SocialLogin {
public:
    using Answer = std::function<void(bool succeeded)>;

    explicit SocialLogin(FacebookHelper& social);

    void initFacebook();
    bool IsFacebookInitialize() const { return initialised_; }
    // Online, started and logged in.
    bool isUserLoggedIn() const;
    void Login(Answer done);
    void Logout();
    void ReAuthorized();
    // None until the service has been started.
    FBManager* client() const { return facebookInstance_.get(); }

private:
    void OnInitComplete(bool loggedIn);
    void CheckAfterSomeTime();
    void InitAfterSomeTime();
    void Call_LoadingIndicator();
    void checkPermissionAndReadProfile(int attempt);
    void MeHandler(std::optional<MeClass> me);
    // The account read becomes the player's: the ids, and the friends of another account than the last.
    AccountChange adopt(const MeClass& me, const std::string& previous);
    void finishLogin(const AccountChange& change);
    // Who asks the account check of a login that waits for it.
    enum class Asking {
        // The player, who is told when it fails.
        Player,
        // The login itself, in the background, when the check has not answered for a while.
        Again,
        // Word that the cloud is there again, after the check had failed: its answer to another request, or the
        // device's network back.
        CloudBack,
    };
    // A login whose account check has not answered yet.
    struct WaitingCheck {
        MeClass me;
        // The account that logged in before this one.
        std::string previous;
        // Whether the login waits too: one that would hand the device to another player, which stays the player it
        // was, signed in as nobody else. A guest's login is taken at once, and only the check waits, while the guest's
        // progress is filed under none but its own account.
        bool holdsLogin;
    };
    void askAccountCheck(WaitingCheck waiting, Asking asking);
    // What the check of the login that waits does with its answer.
    std::function<void(bool answered)> whenAnswered(Asking asking);
    // The check has not answered: it is asked again as soon as the cloud may answer it.
    void waitForTheCloud(Asking asking);
    void takeHeldLogin(const std::string& previous);
    void loginHeldBack();
    void retryAccountCheck(Asking asking);
    void onCloudBack();
    // Asks the cloud, while the check waits for word of it, whether it answers again.
    void listenForTheCloud();
    void askTheCloud();
    // The check is no longer waiting for word of the cloud.
    void stopWaiting();
    // Forgets the check that waits; a login that waited with it is logged out of.
    void forgetWaitingCheck();
    void Login_Callback(bool success);
    void loginFailed();
    // Forgets everything of the last account's friends, for another account or after a logout.
    void User_Account_Change();
    void Fatch_FBData();

    FacebookHelper& social_;
    std::unique_ptr<FBManager> facebookInstance_;
    Answer loginCallbackInstance_;
    bool initialised_ = false;
    bool isCheckFirstTime_ = false;
    bool isLevelsUpdateManager_ = false;
    bool isFriendListPermission_ = false;
    // The login whose account check has not answered, if any.
    std::optional<WaitingCheck> waiting_;
    bool holdsLogin() const { return waiting_ && waiting_->holdsLogin; }
    // What the check that failed waits for, besides the delay after which it is asked again anyway.
    enum class HeldWait {
        Nothing,
        // The cloud's next answer to any request (the game's own, or a question asked to hear of it), or the device's
        // network back, which asks it again at once.
        TheCloud,
        // The end of the level during which the cloud answered.
        TheLevelsEnd,
    };
    HeldWait heldWait_ = HeldWait::Nothing;
    // Whether the cloud is being asked so.
    bool listening_ = false;
};

}  // namespace puffmere
