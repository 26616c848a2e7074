// The local social service: signing in and out, friends, the requests that arrive and those the player has sent.
#include <limits>

#include "drive/cloud_ask.h"
#include "drive/commands.h"
#include "platform/embedded_cloud.h"
#include "platform/local_social_service.h"
#include "social/facebook_helper.h"

namespace puffmere::driver {
namespace {

// The most frames that one wait in login() runs. Every wait also ends as soon as its answer is in,
// so an unanswered callback costs 600 steps, not an endless loop.
constexpr int patience = 600;

LocalSocialService& service() { return SocialClientPort::local(); }

// Each case returns, so the line after the switch serves only a value outside the enumerators,
// which reads as a service fault.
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

// Works in two steps: first it sets the answer that the service will give to the next sign-in,
// then it starts that sign-in, through the game if it is up and straight at the service otherwise.
// The order matters, because the sign-in takes the answer that was set before it.
void login(const Arguments& arguments, Json& answer) {
    if (arguments.count() > 0) {
        const std::string id = arguments.word(0);
        // "refuse" would pass the id check too, being letters only, so it is compared first. No
        // account with that id can be named here.
        if (id == "refuse")
            service().answerNextSignIn(std::nullopt);
        else if (!LocalSocialService::isAccountId(id))
            fail("{} is not an id: letters, digits and _ only", id);
        else
            service().answerNextSignIn(SocialAccount{id, arguments.count() > 1 ? arguments.rest(1) : ""});
    } else {
        // As the device signed in last time, or as a new player: the game's sheet, which asks the player whom to
        // sign in as, would wait for a touch that no line gives.
        service().answerNextSignIn(service().lastAccount().value_or(LocalSocialService::newAccount("Player")));
    }
    // Once the game is up, the login goes through the game, as the player's own button does it.
    if (!currentScene().empty() && FacebookHelper::Instance().isInitialized()) {
        // Empty means not answered yet, which is different from an answered false: the first fails
        // the command, the second is a valid result.
        std::optional<bool> succeeded;
        FacebookHelper::Instance().Login([&](bool loggedIn) { succeeded = loggedIn; });
        for (int frame = 0; frame < patience && !succeeded; ++frame) Application::step();
        if (!succeeded) fail("the login was not answered");
        // A login into another account starts the run again, and with it the helper, which signs in again by itself:
        // ask the one that stands now, once it has.
        const auto signedIn = [] {
            // Looked up anew in every frame, since a reference taken before the loop could belong
            // to the helper of the run that has ended.
            const FacebookHelper& helper = FacebookHelper::Instance();
            // Being logged in is not enough, as the answer below reads the id and the name: the
            // wait goes on until the id is no longer the guest's and the name is filled in.
            return helper.isUserLoggedIn() && helper.MeId != guestId && !helper.MeName.empty();
        };
        // Running out of frames is no failure here, unlike in the wait above: the answer then
        // tells what the helper holds at that point. A refused login has nothing to wait for.
        if (*succeeded)
            for (int frame = 0; frame < patience && !signedIn(); ++frame) Application::step();
        // Taken only after the last step, as a step may put another helper in its place.
        const FacebookHelper& game = FacebookHelper::Instance();
        // Needs both the callback's word and the state of the helper that stands now, which need
        // not be the one that was asked.
        answer["loggedIn"] = *succeeded && game.isUserLoggedIn();
        if (!*succeeded) return;
        answer["id"] = game.MeId;
        answer["name"] = game.MeName;
        return;
    }
    // Without a running game there is no helper to ask, so the service is called directly with a
    // list of permissions. Only this way gives an "error" word when the sign-in fails.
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

// Chooses between game and service by the same test as login(), so that a running game drops its
// own signed-in state too.
void logout(const Arguments& /*arguments*/, Json& answer) {
    if (!currentScene().empty() && FacebookHelper::Instance().isInitialized())
        FacebookHelper::Instance().Logout();
    else
        service().logOut();
    // Read back from the service on both ways, not assumed to be false.
    answer["loggedIn"] = service().isLoggedIn();
}

// A friend who plays has a profile in the cloud, found by the friend's id as the game finds it, with the level that
// they have reached, and a row for each level that they have scored on.
void playsInTheCloud(const std::string& friendId, std::optional<int> level,
                     const std::vector<std::pair<int, int>>& scores) {
    // The friend may have a profile already. Its own Unique_Id is then used for the score rows, so
    // that they belong to that profile and not to a second one.
    const PageResult found = ask<PageResult>([&](auto done) {
        tableStore().query({.table = "pf_userprofile",
                            .index = "FB_Id-index",
                            .keyCondition = "FB_Id = :id",
                            .values = {{":id", friendId}}},
                           done);
    });
    // Built from the friend's id, so the same friend gets the same key each time: id "ann" gives
    // "friend:ann".
    std::string uniqueId = "friend:" + friendId;
    if (!found.items.empty()) uniqueId = found.items.front().at("Unique_Id").text();
    // An existing profile is written only if a level was given, so adding scores alone leaves its
    // level as it is. A new profile without a level starts at 1.
    if (found.items.empty() || level) {
        // Starts from the whole item that was found, so that its other attributes are written back
        // along with the new level.
        Item profile = found.items.empty() ? Item{{"Unique_Id", uniqueId}, {"FB_Id", friendId}} : found.items.front();
        profile["LastUnlockedLevel"] = AttributeValue(level.value_or(1));
        ask<WriteResult>([&](auto done) { tableStore().putItem({"pf_userprofile", profile}, done); });
    }
    for (const auto& [levelNo, score] : scores) {
        const Item row{{"Unique_Id", uniqueId},
                       {"LevelNo", AttributeValue(levelNo)},
                       {"FB_Id", friendId},
                       {"LevelScore", AttributeValue(score)},
                       {"LevelStar", AttributeValue(1)}};
        ask<WriteResult>([&](auto done) { tableStore().putItem({"pf_leveldata", row}, done); });
    }
}

// social friend ID NAME [PICTURE] [--level N] [--score LEVEL SCORE]...
void befriend(const Arguments& arguments, Json& answer) {
    // Word 0 is the verb "friend" itself, so the id and the name are words 1 and 2.
    const SocialAccount friendAccount{arguments.word(1), arguments.word(2)};
    std::string picture;
    std::optional<int> level;
    std::vector<std::pair<int, int>> scores;
    // Each branch moves `at` past what it has read. In "friend ann Ann pic.png --level 12 --score
    // 3 500" it goes from 3 to 4, 6 and 9, which is the count, and the loop ends.
    for (size_t at = 3; at < arguments.count();) {
        const std::string word = arguments.word(at);
        if (word == "--level") {
            // A repeated --level replaces the one before, while each --score adds a pair.
            level = arguments.integer(at + 1);
            if (*level < 1) fail("a level is 1 or more");
            at += 2;
        } else if (word == "--score") {
            scores.emplace_back(arguments.integer(at + 1), arguments.integer(at + 2));
            at += 3;
        } else if (at == 3 && !word.starts_with("--")) {
            // A picture is accepted only right after the name; a bare word further on is an error.
            picture = word;
            ++at;
        } else {
            fail("social friend takes ID NAME [PICTURE] [--level N] [--score LEVEL SCORE], not {}", word);
        }
    }
    // A single score makes the friend a player, even without a level.
    const bool plays = level || !scores.empty();
    try {
        service().befriend(friendAccount, picture, plays);
    } catch (const std::runtime_error& error) {
        fail("{}", error.what());
    }
    // The cloud rows are written only once the friendship itself is kept.
    if (!LocalSocialService::finishWrites()) fail("the friendship could not be kept");
    if (plays) playsInTheCloud(friendAccount.id, level, scores);
    answer["friend"] = friendAccount.id;
}

void delay(const Arguments& arguments) {
    if (arguments.word(1) == "never") {
        // Infinity is greater than any finite delay, so "never" needs no flag of its own.
        service().latency = std::numeric_limits<float>::infinity();
        return;
    }
    service().latency = arguments.number(1);
    if (service().latency < 0) fail("the delay must not be negative");
}

// Hands the posts over and leaves the service's list empty, so a second "social posts" shows only
// what was posted in between.
Json postsOf(LocalSocialService& local) {
    Json posts = Json::array();
    for (const LocalSocialService::Post& post : std::exchange(local.posts, {}))
        posts.push_back({{"kind", post.kind},
                         {"link", post.link},
                         {"title", post.title},
                         {"description", post.description},
                         {"picture", post.picture}});
    return posts;
}

// Runs the verb in word 0; each branch returns, so reaching the end means that the verb is
// unknown.
void social(const Arguments& arguments, Json& answer) {
    const std::string verb = arguments.word(0);
    if (verb == "friend") return befriend(arguments, answer);
    try {
        if (verb == "request") {
            // "--data TEXT" is the request's data as it stands; otherwise the game's own "KIND|VALUE".
            const std::string data = arguments.word(2) == "--data"
                                         ? (arguments.count() > 3 ? arguments.rest(3) : "")
                                         : arguments.word(2) + "|" + (arguments.count() > 3 ? arguments.rest(3) : "");
            // The separator stays even without a value: "request ann life" sends "life|", whereas
            // "request ann --data" sends empty data.
            answer["request"] = service().receive(arguments.word(1), data);
            if (!LocalSocialService::finishWrites()) fail("the request could not be kept");
            return;
        }
    } catch (const std::runtime_error& error) {
        fail("{}", error.what());
    }
    if (verb == "delay") return delay(arguments);
    if (verb == "cancel") {
        service().cancelNextDialog = true;
        return;
    }
    if (verb == "posts") {
        answer["posts"] = postsOf(service());
        return;
    }
    if (verb == "requests") {
        Json sent = Json::array();
        // Each sent request is kept as JSON text; parsing it puts objects into the answer, not
        // quoted strings.
        for (const std::string& request : service().sentRequests()) sent.push_back(Json::parse(request));
        answer["requests"] = std::move(sent);
        return;
    }
    if (verb == "state") {
        // Reads the game's helper and not the service, so it shows what the game has taken in so
        // far, which may lag behind what the service holds.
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
    if (verb == "graph") {
        answer["graph"] = service().takeGraphRequests();
        return;
    }
    if (verb == "fail") {
        service().failNext = arguments.integer(1);
        if (service().failNext < 0) fail("the count must not be negative");
        return;
    }
    fail("social knows friend, request, requests, state, graph, fail, delay, cancel and posts, not {}", verb);
}

const Commands commands{
    {"login", login, false},
    {"logout", logout, false},
    {"social", social, false},
};

}  // namespace
}  // namespace puffmere::driver
