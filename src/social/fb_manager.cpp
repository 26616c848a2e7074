/*
 * Sends login, graph and dialog requests to the social client and hands the replies, read into
 * plain records, to the caller's callback. Where a call can be decided without the network, its
 * answer is put off to a later frame, so the callback does not run inside the call. Init and LogIn
 * leave the two permission flags alone: CheckPermission, run directly or through
 * Request_Permission, has to follow a login before the friend reads ask anything. Both friend
 * reads fill one shared list, and GetFriend_Server adds a queue of callers and a read number that
 * tells a current reply from a stale one.
 */
#include "social/fb_manager.h"

#include <nlohmann/json.hpp>

#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/market.h"
#include "core/messages.h"
#include "prelude/prelude.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view friendPermission = "user_friends";
constexpr std::string_view productName = "Puffmere";

// Answers in a later frame, as the network would, also when nothing was asked.
template <class Result>
void answerLater(std::function<void(Result)> done, Result result) {
    // The lambda is mutable so that the captured result can be moved into the callback; otherwise
    // it would be const and be copied.
    controller().after(0, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

// A dialog's post went out unless it says it was cancelled, failed, or that nothing was posted.
bool wentOut(const DialogResult& result) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no
    // object and so counts as not posted. The object test has to come before value(), which throws
    // on other types. An answer of {} counts as posted, {"posted":false} does not.
    const nlohmann::json raw = nlohmann::json::parse(result.raw, nullptr, false);
    return result.ok() && raw.is_object() && !raw.contains("cancelled") && !raw.contains("error") &&
           raw.value("posted", true);
}

void logFailure(std::string_view what, const SocialError& error) {
    logDebug("{}: {}", what, error.message.empty() ? "no answer" : error.message);
}

}  // namespace

// The creator flag is tested first, so a creator build never gets as far as asking about the
// network.
bool FBManager::CheckInternetConnection() { return !GameEditor::withCreator && isInternetAvailable(); }

void FBManager::Init(Then<bool> done) {
    socialClient().initialise([done = std::move(done)](SocialInitResult result) {
        if (result.ok()) socialClient().activateApp();
        // False covers both a failed start and a good start with nobody logged in; the caller
        // cannot tell them apart.
        done(result.ok() && result.loggedIn);
    });
}

void FBManager::LogIn(Then<bool> done) {
    // A standing login is answered with true without opening the login again.
    if (socialClient().isLoggedIn()) return answerLater(std::move(done), true);
    socialClient().logIn({"public_profile", std::string(friendPermission)},
                         [done = std::move(done)](SocialLoginResult result) {
                             if (!result.ok()) logFailure("login", result.error);
                             // An answer without an error is not enough: the client must also
                             // report a login that stands.
                             done(result.ok() && socialClient().isLoggedIn());
                         });
}

bool FBManager::IsUserLogedIn() const { return CheckInternetConnection() && socialClient().isLoggedIn(); }

void FBManager::CheckPermission() {
    havePublishPermissions = true;
    const std::vector<std::string> granted = socialClient().permissions();
    // The flag is written both ways, so a permission that is gone from the list turns it off
    // again. The name is looked for anywhere inside each granted entry, not compared as a whole.
    haveReadFriendPermission = std::ranges::any_of(
        granted, [](const std::string& permission) { return permission.find(friendPermission) != std::string::npos; });
}

void FBManager::Request_Permission(Then<bool> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), false);
    // With the friend list switched off in the market settings the answer is true though nothing
    // was granted, so a caller must not take true to mean that haveReadFriendPermission is set.
    if (!market().EnableFacebookFriendList || haveReadFriendPermission) return answerLater(std::move(done), true);
    socialClient().logIn({std::string(friendPermission)}, [this, done = std::move(done)](SocialLoginResult result) {
        // A login can succeed while the friend permission is declined, so the grants are read anew
        // and the answer rests on the flag.
        if (result.ok()) CheckPermission();
        done(result.ok() && haveReadFriendPermission);
    });
}

void FBManager::Logout() {
    havePublishPermissions = false;
    haveReadFriendPermission = false;
    friendsListInstance_.clear();
    // Whoever waits for the friends of this login hears nothing more.
    friendsWaiting_.clear();
    // Without this reset the first caller after a new login would queue behind the old read until
    // friendsPatience ran out.
    friendsAsked_.reset();
    // Moving the number on makes a reply still under way stale: if read 3 is out, the counter
    // becomes 4 and the reply is dropped, so the former player's friends do not enter the emptied
    // list.
    ++friendsRead_;
    // On this device at once, whether or not the network is there.
    socialClient().logOut();
}

void FBManager::get(std::string path, Then<GraphResult> done) {
    socialClient().graph({GraphMethod::Get, std::move(path)}, std::move(done));
}

void FBManager::Me(Then<std::optional<MeClass>> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), std::optional<MeClass>());
    get("me", [done = std::move(done)](GraphResult result) {
        if (!result.ok()) logFailure("me", result.error);
        done(result.ok() ? readMe(result.body) : std::nullopt);
    });
}

void FBManager::GetFriend_Server(Then<std::vector<FriendsClass>> done) {
    // The answer here is the list held so far, which may well have friends in it.
    if (!CheckInternetConnection() || !haveReadFriendPermission)
        return answerLater(std::move(done), friendsListInstance_);
    // One read at a time: a caller while it is out waits for its answer, unless it has waited too long to come.
    const double now = engine::Time::now(engine::Clock::Real);
    // The caller joins the queue before the check below, so it is answered whether it starts a
    // read or waits for one.
    friendsWaiting_.push_back(std::move(done));
    // If a read went out at second 100, a caller at 110 only waits, while one at 125 is past the
    // 20 seconds and sends a new read. Those who waited for the old read stay queued and get the
    // new one's answer.
    if (friendsAsked_ && now - *friendsAsked_ < friendsPatience) return;
    friendsAsked_ = now;
    const int read = ++friendsRead_;
    get("/me/friends?limit=1000", [this, read](GraphResult result) {
        // Only the latest read may answer. A late reply to one that was given up must not clear
        // friendsAsked_ or empty the queue under the read that replaced it.
        if (read != friendsRead_) return;
        friendsAsked_.reset();
        // A failure is only logged: the waiting callers still get the list as it stands, so they
        // are not told that the read failed.
        if (!result.ok()) logFailure("friends", result.error);
        keepFriends(readFriends(result.body));
        // The queue is swapped for an empty one before any callback runs. A callback may call
        // GetFriend_Server again, and pushing into the vector being walked would invalidate the
        // loop.
        for (Then<std::vector<FriendsClass>>& waiting : std::exchange(friendsWaiting_, {}))
            waiting(friendsListInstance_);
    });
}

void FBManager::keepFriends(std::vector<FriendsClass> read) {
    // The first row seen for a uid stays. A later read adds new friends but neither updates a
    // known row nor drops one missing from the reply, and a uid repeated within one reply is also
    // kept once.
    for (FriendsClass& friendRow : read)
        if (std::ranges::find(friendsListInstance_, friendRow.uid, &FriendsClass::uid) == friendsListInstance_.end())
            friendsListInstance_.push_back(std::move(friendRow));
}

// Each call sends a request of its own, outside the queue of GetFriend_Server, and merges the
// reply into the same list. Unlike that read it also needs the friend list to be switched on in
// the market settings.
void FBManager::GetFriend_Score(Then<std::vector<FriendsClass>> done) {
    if (!CheckInternetConnection() || !market().EnableFacebookFriendList || !haveReadFriendPermission) {
        logDebug("{}", CheckInternetConnection() ? "Unable Permission haveReadFriendPermission"
                                                 : "Unable To Connect To Internet");
        return answerLater(std::move(done), friendsListInstance_);
    }
    get("/me/friends", [this, done = std::move(done)](GraphResult result) {
        if (!result.ok()) logFailure("friends", result.error);
        keepFriends(readFriends(result.body));
        done(friendsListInstance_);
    });
}

void FBManager::ActiveApp() {
    // The exchange sets the flag and returns its old value in one step, so the second and later
    // calls leave here.
    if (std::exchange(isActiveAppDone, true)) return;
    socialClient().activateApp();
}

void FBManager::GetScores(Then<std::vector<ScoresClass>> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), std::vector<ScoresClass>());
    get(market().FBAPPKEY + "/scores", [done = std::move(done)](GraphResult result) {
        // A failed read and an empty board both arrive as an empty vector.
        done(result.ok() ? readScores(result.body) : std::vector<ScoresClass>());
    });
}

// Gives the picture's address, not its bytes: redirect=false asks the service to describe the
// picture in JSON instead of redirecting to the image.
void FBManager::UserDownloadImages(const std::string& id, Then<std::optional<std::string>> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), std::optional<std::string>());
    get(id + "/picture?redirect=false", [done = std::move(done)](GraphResult result) {
        done(result.ok() ? readPictureUrl(result.body) : std::nullopt);
    });
}

void FBManager::PostGraphStory(Then<bool, std::string> done) {
    // No request is made; the answer is false with an empty text. It is scheduled directly because
    // answerLater carries a single result.
    controller().after(0, [done = std::move(done)] { done(false, ""); });
}

void FBManager::PostDialog(std::string message, std::string link, std::string linkName, Then<bool> done) {
    // The values are matched to the fields by position, and a swapped pair of strings would still
    // compile. The last field stays empty.
    PostDialog(ShareLink{std::move(link), std::move(linkName), std::move(message), {}}, std::move(done));
}

void FBManager::PostDialog(std::string message, Then<bool> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), false);
    socialClient().feed({std::move(message)},
                        [done = std::move(done)](const DialogResult& result) { done(wentOut(result)); });
}

void FBManager::Get_MeScore(Then<int> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), 0);
    get("me/scores", [done = std::move(done)](GraphResult result) {
        const std::vector<ScoresClass> scores = result.ok() ? readScores(result.body) : std::vector<ScoresClass>();
        // Only the first row is used. A 0 may be a real score, an empty board, a failed read or no
        // connection.
        done(scores.empty() ? 0 : scores.front().score);
    });
}

std::map<std::string, std::string> FBManager::AppLogEvent() const {
    std::map<std::string, std::string> parameters;
    if (IpAddressManager::Instance().gameUserType == GameUser::Live) parameters["productname"] = productName;
    return parameters;
}

// A second call replaces the callback kept by the first.
void FBManager::FriendWallPost(Then<bool> done) { FriendWallpostHandlerInstance_ = std::move(done); }

void FBManager::GetInvitableFriends(Then<std::vector<InvitableFriends>> done) {
    if (!CheckInternetConnection() || !haveReadFriendPermission)
        return answerLater(std::move(done), std::vector<InvitableFriends>());
    get("me/invitable_friends?limit=500", [done = std::move(done)](GraphResult result) {
        if (!result.ok()) logFailure("invitable friends", result.error);
        done(result.ok() ? readInvitableFriends(result.body) : std::vector<InvitableFriends>());
    });
}

void FBManager::GetAppRequests(Then<std::optional<std::vector<AppRequestsClass>>> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), std::optional<std::vector<AppRequestsClass>>());
    get("me/apprequests?limit=100", [done = std::move(done)](GraphResult result) {
        if (!result.ok()) {
            logFailure("requests", result.error);
            return done(std::nullopt);
        }
        done(readAppRequests(result.body));
    });
}

void FBManager::DeleteRequests(const std::string& requestId, Then<Deleted> done) {
    if (!CheckInternetConnection()) {
        logDebug("Unable To Connect To Internet");
        // The callback is optional here and empty by default; calling an empty std::function
        // throws, so it is tested before each answer.
        if (done) answerLater(std::move(done), Deleted::Unreached);
        return;
    }
    // The id is captured by copy, since the caller's string may be gone by the time the reply
    // comes.
    socialClient().graph({GraphMethod::Delete, requestId}, [requestId, done = std::move(done)](GraphResult result) {
        if (!result.ok()) logFailure("deleting request " + requestId, result.error);
        if (!done) return;
        if (result.ok()) return done(Deleted::Yes);
        // A fault of kind Service is reported as Gone, and every other fault as Unreached.
        done(result.error.fault == SocialFault::Service ? Deleted::Gone : Deleted::Unreached);
    });
}

void FBManager::SetScore(int score, Then<bool> done) {
    // havePublishPermissions starts false and Logout clears it, so until CheckPermission has run a
    // score is refused without a request.
    if (!CheckInternetConnection() || !havePublishPermissions) return answerLater(std::move(done), false);
    socialClient().graph(
        {GraphMethod::Post, "/me/scores", {{"score", std::to_string(score)}}},
        [done = std::move(done)](GraphResult result) { done(result.ok() && readSuccess(result.body)); });
}

void FBManager::PictureOf(const std::string& id, Then<std::optional<std::string>> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), std::optional<std::string>());
    get(id + "/picture?type=large&redirect=false", [done = std::move(done)](GraphResult result) {
        done(result.ok() ? readPictureUrl(result.body) : std::nullopt);
    });
}

void FBManager::PostDialog(ShareLink share, Then<bool> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), false);
    socialClient().shareLink(std::move(share),
                             [done = std::move(done)](const DialogResult& result) { done(wentOut(result)); });
}

void FBManager::SendAppRequest(GameRequest request, Then<std::vector<std::string>> done) {
    if (!CheckInternetConnection()) return answerLater(std::move(done), std::vector<std::string>());
    socialClient().gameRequest(std::move(request), [done = std::move(done)](GameRequestResult result) {
        // The raw reply is searched as text, not parsed. It has to contain both words before
        // result.to is passed on, so a reply of {} gives an empty list even when there was no
        // error.
        const bool sent = result.ok() && !result.raw.empty() && result.raw.find("request") != std::string::npos &&
                          result.raw.find("to") != std::string::npos;
        done(sent ? result.to : std::vector<std::string>());
    });
}

}  // namespace puffmere
