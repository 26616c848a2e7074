// The social network: the player's login, the graph of people and their requests, and the dialogs that post or ask.
// Replies to graph requests are the network's own JSON text, for the game's reply parsers; the dialogs' results carry
// their raw text too. Every answer comes in a later frame on the main thread; a failure is a result. A reply given
// through `guarded` is dropped when its owner has gone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/cloud_answer.h"

namespace puffmere {

enum class SocialFault {
    None,
    Network,    // no answer: offline, or the request was lost
    Cancelled,  // the player said no
    Refused,    // not logged in, or not allowed
    Service,    // the network answered with an error of its own
};

struct SocialError {
    SocialFault fault = SocialFault::None;
    std::string message = {};

    explicit operator bool() const { return fault != SocialFault::None; }
};

struct SocialAccount {
    std::string id;
    std::string name;
};

struct SocialInitResult {
    SocialError error;
    // A login of an earlier run that still holds.
    bool loggedIn = false;
    bool ok() const { return !error; }
};

struct SocialLoginResult {
    SocialError error;
    SocialAccount account = {};
    // What the player granted.
    std::vector<std::string> permissions = {};
    bool ok() const { return !error; }
};

enum class GraphMethod { Get, Post, Delete };

struct GraphRequest {
    GraphMethod method = GraphMethod::Get;
    // As the network writes it, with its query: "me", "/me/friends?limit=1000", "me/apprequests?limit=100".
    std::string path;
    // The form of a post.
    std::map<std::string, std::string, std::less<>> fields = {};
};

struct GraphResult {
    SocialError error;
    // The reply's text; an error reply holds the network's own {"error": ...} as well.
    std::string body = {};
    bool ok() const { return !error; }
};

// A game request to friends: the data is the game's own ("send_life|").
struct GameRequest {
    std::string title;
    std::string message;
    std::string data;
    std::vector<std::string> to;
};

struct GameRequestResult {
    SocialError error;
    std::string requestId = {};
    // Those it reached.
    std::vector<std::string> to = {};
    // {"request": ..., "to": [...]}
    std::string raw = {};
    bool ok() const { return !error; }
};

struct ShareLink {
    std::string link;
    std::string title;
    std::string description;
    std::string picture;
};

struct FeedPost {
    std::string description;
    std::string link = {};
};

struct DialogResult {
    SocialError error;
    std::string raw = {};
    bool ok() const { return !error; }
};

class SocialClient {
public:
    virtual ~SocialClient() = default;

    virtual void initialise(Reply<SocialInitResult> done) = 0;
    // Also how more permissions are asked for; one already logged in is answered with its account.
    virtual void logIn(std::vector<std::string> readPermissions, Reply<SocialLoginResult> done) = 0;
    // At once and on this device alone, whether or not the network is there.
    virtual void logOut() = 0;
    virtual bool isLoggedIn() const = 0;
    // Those of the current login; none when logged out.
    virtual std::vector<std::string> permissions() const = 0;

    virtual void graph(GraphRequest request, Reply<GraphResult> done) = 0;
    virtual void gameRequest(GameRequest request, Reply<GameRequestResult> done) = 0;
    virtual void shareLink(ShareLink share, Reply<DialogResult> done) = 0;
    virtual void feed(FeedPost post, Reply<DialogResult> done) = 0;
    // Tells the network that the game has come to the front.
    virtual void activateApp() = 0;

    // False for a service that stands in on this machine: it reaches no account and posts nothing, and says so.
    virtual bool reachesAccount() const = 0;
};

SocialClient& socialClient();

}  // namespace puffmere
