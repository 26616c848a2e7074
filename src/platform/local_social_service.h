// The social network on this machine, the default. It contacts no account: signing in makes or takes a player with a
// stable local id, kept in the data folder. Players, friendships, pictures, scores and requests live in the cloud
// folder's social/, one file each, so that two data folders on one cloud folder are two players whose requests reach
// each other. Every player who has signed in on this machine is a friend of every other, both ways, from the moment
// they sign in. It answers the graph's requests in the network's own JSON (local_social_graph.h). Its files are written
// away from the frames (social_files.h), and the device's sign-in by the data folder's writer; an answer comes once
// what it wrote is on the disk, and what a call without an answer wrote is read back at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/latest_requests.h"
#include "platform/port.h"
#include "platform/social_client.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalSocialService : public SocialClient, public StandIn {
public:
    // Who signs in: an account, or nothing when the player refuses. Given what the device last signed in as.
    using SignInSheet = std::function<void(std::optional<SocialAccount> kept,
                                           std::function<void(std::optional<SocialAccount>)> answer)>;

    // Asks the player at each login; without one, the device signs in as it did last time, or as a new player.
    SignInSheet sheet;
    // The next this many requests fail as if the network had dropped them.
    int failNext = 0;
    // The player closes the next dialog (a game request, a share or a post) without sending it.
    bool cancelNextDialog = false;

    // What a share or a post would have put before the player's friends; this service posts nothing.
    struct Post {
        std::string kind;  // "share" or "feed"
        std::string link, title, description, picture;
    };
    std::vector<Post> posts;

    // The graph's paths that the game asked for since the last call ("GET /me/friends?limit=1000"), one a request.
    // Only the latest are kept.
    std::vector<std::string> takeGraphRequests() { return graphRequests_.take(); }

    // The next login takes this answer without asking.
    void answerNextSignIn(std::optional<SocialAccount> answer) { nextSignIn_ = std::move(answer); }
    // The account of the current login.
    std::optional<SocialAccount> account() const;
    // The account that this device signed in as last, signed in now or not; none before its first sign-in.
    std::optional<SocialAccount> lastAccount() const;

    // Makes the two friends of each other at once; a friend unknown here is a player who has not signed in yet,
    // unless `plays` says that they play the game (and so are no longer one to invite).
    void befriend(const SocialAccount& friendAccount, const std::string& picture = {}, bool plays = false);
    // A request from a friend to the player; its id.
    std::string receive(const std::string& from, const std::string& data, const std::string& message = {});
    // What the player has sent that the recipients have not yet deleted, in the form of the received ones.
    std::vector<std::string> sentRequests() const;

    // Everyone who has signed in on this machine, by name; whom the sign-in sheet offers.
    static std::vector<SocialAccount> players();
    // The picture of one of them as a file of this machine, as the network shows it beside their name when they sign
    // in: the one they gave, or their initial on their colour. None for a picture that lies elsewhere or cannot be
    // made.
    static std::optional<std::filesystem::path> pictureFile(std::string_view id);

    // Waits until all that the service has written is on the disk, as before what must survive a kill; false when a
    // write failed since the last call.
    static bool finishWrites();

    static bool isAccountId(std::string_view id);
    // A player who has never signed in on this machine, with an id of their own.
    static SocialAccount newAccount(std::string name);

    void initialise(Reply<SocialInitResult> done) override;
    void logIn(std::vector<std::string> readPermissions, Reply<SocialLoginResult> done) override;
    void logOut() override;
    bool isLoggedIn() const override;
    std::vector<std::string> permissions() const override;
    void graph(GraphRequest request, Reply<GraphResult> done) override;
    void gameRequest(GameRequest request, Reply<GameRequestResult> done) override;
    void shareLink(ShareLink share, Reply<DialogResult> done) override;
    void feed(FeedPost post, Reply<DialogResult> done) override;
    void activateApp() override;
    bool reachesAccount() const override { return false; }

    LocalSocialService();

private:
    struct Staging;
    // Runs the work when the answer is due, or fails it; the reply comes in a later frame either way, once what the
    // work wrote is on the disk.
    template <class Result>
    void serve(std::function<Result(Staging&)> work, Reply<Result> done);
    // Gives the answers whose writes are on the disk, in the order of their work; a frame without a display's pace
    // waits for them.
    void giveLanded();
    void showDialog(Post post, Reply<DialogResult> done);

    // An answer whose work is done, waiting for its writes.
    struct Waiting {
        std::uint64_t ticket;
        std::function<void()> give;
    };
    std::vector<Waiting> waiting_;
    std::optional<std::optional<SocialAccount>> nextSignIn_;
    LatestRequests<> graphRequests_;
};

using SocialClientPort = Port<SocialClient, LocalSocialService>;

}  // namespace puffmere
