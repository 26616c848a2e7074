// The local social service: signing in and out, friends, the requests that arrive and those the player has sent.
#include "drive/commands.h"
#include "platform/local_social_service.h"
#include "social/facebook_helper.h"

namespace puffmere::driver {
namespace {

constexpr int patience = 600;

LocalSocialService& service() { return SocialClientPort::local(); }

std::string_view faultWord(SocialFault fault) {
    switch (fault) {
        case SocialFault::None: return "none";
        case SocialFault::Network: return "network";
        case SocialFault::Cancelled: return "cancelled";
        case SocialFault::Refused: return "refused";
        case SocialFault::Service: return "service";
    }
    return "service";
}

void login(const Arguments& arguments, Json& answer) {
    if (arguments.count() > 0) {
        const std::string id = arguments.word(0);
        if (id == "refuse")
            service().answerNextSignIn(std::nullopt);
        else if (!LocalSocialService::isAccountId(id))
            fail("{} is not an id: letters, digits and _ only", id);
        else
            service().answerNextSignIn(SocialAccount{id, arguments.count() > 1 ? arguments.rest(1) : "Player"});
    }
    // Once the game is up, the login goes through the game, as the player's own button does it.
    FacebookHelper& game = FacebookHelper::Instance();
    if (!currentScene().empty() && game.isInitialized()) {
        std::optional<bool> succeeded;
        game.Login([&](bool loggedIn) { succeeded = loggedIn; });
        for (int frame = 0; frame < patience && !succeeded; ++frame) Application::step();
        if (!succeeded) fail("the login was not answered");
        answer["loggedIn"] = *succeeded && game.isUserLoggedIn();
        if (!*succeeded) return;
        answer["id"] = game.MeId;
        answer["name"] = game.MeName;
        return;
    }
    std::optional<SocialLoginResult> result;
    service().logIn({"public_profile", "user_friends"}, [&](SocialLoginResult reply) { result = std::move(reply); });
    for (int frame = 0; frame < patience && !result; ++frame) Application::step();
    if (!result) fail("the sign-in was not answered");
    answer["loggedIn"] = result->ok();
    if (!result->ok()) {
        answer["error"] = faultWord(result->error.fault);
        return;
    }
    answer["id"] = result->account.id;
    answer["name"] = result->account.name;
}

void logout(const Arguments& /*arguments*/, Json& answer) {
    if (!currentScene().empty() && FacebookHelper::Instance().isInitialized())
        FacebookHelper::Instance().Logout();
    else
        service().logOut();
    answer["loggedIn"] = service().isLoggedIn();
}

void social(const Arguments& arguments, Json& answer) {
    const std::string verb = arguments.word(0);
    try {
        if (verb == "friend") {
            const SocialAccount friendAccount{arguments.word(1), arguments.word(2)};
            service().befriend(friendAccount, arguments.count() > 3 ? arguments.word(3) : std::string());
            answer["friend"] = friendAccount.id;
            return;
        }
        if (verb == "request") {
            const std::string data = arguments.word(2) + "|" + (arguments.count() > 3 ? arguments.rest(3) : "");
            answer["request"] = service().receive(arguments.word(1), data);
            return;
        }
    } catch (const std::runtime_error& error) {
        fail("{}", error.what());
    }
    if (verb == "requests") {
        Json sent = Json::array();
        for (const std::string& request : service().sentRequests()) sent.push_back(Json::parse(request));
        answer["requests"] = std::move(sent);
        return;
    }
    if (verb == "state") {
        const FacebookHelper& game = FacebookHelper::Instance();
        answer["loggedIn"] = game.isUserLoggedIn();
        answer["me"] = {{"id", game.MeId}, {"name", game.MeName}};
        Json friends = Json::array();
        for (const ServerFriendsData& row : game.lstServerFriendData)
            friends.push_back({{"id", row.id},
                               {"name", row.name},
                               {"level", row.LastUnlockLevel},
                               {"picture", row.isImageLoaded},
                               {"canSendLife", row.canSendLife},
                               {"canAskForLife", row.canAskForLife}});
        answer["friends"] = std::move(friends);
        Json invitable = Json::array();
        for (const InviteFriendsData& row : game.lstInviteFriendData) invitable.push_back(row.id);
        answer["invitable"] = std::move(invitable);
        Json inbox = Json::array();
        for (const FbAppRequestData& request : game.lstappRequestsData)
            inbox.push_back({{"id", request.request_id}, {"from", request.sender_uid}, {"kind", request.requestType}});
        answer["inbox"] = std::move(inbox);
        return;
    }
    if (verb == "fail") {
        service().failNext = arguments.integer(1);
        if (service().failNext < 0) fail("the count must not be negative");
        return;
    }
    fail("social knows friend, request, requests, state and fail, not {}", verb);
}

const Commands commands{
    {"login", login, false},
    {"logout", logout, false},
    {"social", social, false},
};

}  // namespace
}  // namespace puffmere::driver
