/*
 * Talks to a Graph API over HTTP for login, profile, permissions and free requests, and opens
 * dialogs as browser pages. API calls go through one send function, which adds the token and turns
 * a failed response into a fault while still handing over the body. A device login runs as a chain
 * of callbacks: ask for a code, show it, poll until a token comes, read the permissions, save
 * both, then fetch the profile. The token and permission list are shared state, loaded from a file
 * at construction and written back when they change. An empty token means logged out.
 */
#include "platform/graph_social_client.h"

#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/core/paths.h"
#include "engine/engine.h"
#include "engine/routine/calls.h"
#include "engine/storage/safe_file.h"
#include "platform/local_social_service.h"

namespace puffmere {
namespace {

using Json = nlohmann::json;

// The device flow's answers while the player has not yet entered the code, and when it has run out.
constexpr int stillWaiting = 31;
// Ends a device login as Cancelled, the same fault as the client's own deadline gives.
constexpr int tooLate = 1349152;
// Keeps a device login waiting, but doubles the pause before the next question.
constexpr int slowDown = 1349172;

// A variable that is set but empty counts as unset, so it yields the fallback too.
std::string environment(const char* name, std::string fallback = {}) {
    const char* value = std::getenv(name);
    return value && *value ? value : std::move(fallback);
}

// Meant for responses that already failed: status 0 stands for no answer at all, and whatever is
// neither that nor 401 or 403 becomes Service, so a 400 and a 500 look alike here.
SocialFault faultOf(const HttpResponse& response) {
    if (response.status == 0) return SocialFault::Network;
    if (response.status == 401 || response.status == 403) return SocialFault::Refused;
    return SocialFault::Service;
}

// The network's own error, without anything that a reply might echo of the request.
int errorCode(const Json& reply) {
    if (!reply.is_object() || !reply.contains("error") || !reply["error"].is_object()) return 0;
    const Json& error = reply["error"];
    // The subcode wins over the code when both are there: {"code":31,"error_subcode":1349172}
    // gives 1349172. A value that is missing or not an integer gives 0, as does a reply without an
    // error object.
    const Json code = error.value("error_subcode", error.value("code", Json()));
    return code.is_number_integer() ? code.get<int>() : 0;
}

// In a later frame, as every answer of a port comes, and only while the client lasts.
void later(const engine::Life& owner, engine::Clock clock, float delay, std::function<void()> call) {
    engine::scheduleCall({.owner = owner, .call = std::move(call), .name = "social answer", .clock = clock}, delay);
}

}  // namespace

GraphSettings GraphSettings::fromEnvironment() {
    GraphSettings settings;
    settings.endpoint = environment("PUFFMERE_SOCIAL_ENDPOINT", settings.endpoint);
    settings.dialogEndpoint = environment("PUFFMERE_SOCIAL_DIALOG_ENDPOINT", settings.dialogEndpoint);
    while (settings.endpoint.ends_with('/')) settings.endpoint.pop_back();
    while (settings.dialogEndpoint.ends_with('/')) settings.dialogEndpoint.pop_back();
    // These two have no default, so without both variables complete() is false and
    // installSocialService keeps the client out.
    settings.appId = environment("PUFFMERE_SOCIAL_APP_ID");
    settings.clientToken = environment("PUFFMERE_SOCIAL_CLIENT_TOKEN");
    return settings;
}

// The state of one device login between polls. It is held by shared pointer because the timer's
// callback and the reply's callback each keep it alive in turn; the interval may grow on the way,
// while the deadline, a time on the Real clock, stays fixed.
struct GraphSocialClient::Pending {
    std::string code;
    float interval = 5;
    double deadline = 0;
    Reply<SocialLoginResult> done;
};

GraphSocialClient::GraphSocialClient(Http& http, GraphSettings settings, std::filesystem::path tokenFile,
                                     OpenPage openPage)
    : http_(http), settings_(std::move(settings)), tokenFile_(std::move(tokenFile)), openPage_(std::move(openPage)) {
    if (const std::optional<std::string> kept = engine::readFile(tokenFile_)) {
        // Parsing without exceptions turns a damaged file into a discarded value, which is not an
        // object, so the client simply starts logged out.
        const Json stored = Json::parse(*kept, nullptr, false);
        if (stored.is_object() && stored.value("token", Json()).is_string()) {
            token_ = stored["token"].get<std::string>();
            for (const Json& permission : stored.value("permissions", Json::array()))
                if (permission.is_string()) permissions_.push_back(permission.get<std::string>());
        }
    }
}

// Brings the file in line with token_ and permissions_, so callers must change both members first.
// An empty token removes the file instead of saving an empty login.
void GraphSocialClient::keepToken() {
    // After any save of it that is on its way, not before.
    if (token_.empty()) {
        std::ignore = engine::removeFile(tokenFile_);
        return;
    }
    // A folder that only the user may enter; the file is made for the user alone.
    const std::filesystem::path folder = tokenFile_.parent_path();
    // The error is not examined here; a write that fails below is only logged, and the login still
    // holds in memory for this run.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ::chmod(folder.c_str(), S_IRWXU);
    if (!engine::replaceFile(tokenFile_, Json{{"token", token_}, {"permissions", permissions_}}.dump()))
        engine::logWarning("the social login could not be kept for the next start");
}

void GraphSocialClient::send(GraphMethod method, const std::string& path,
                             std::map<std::string, std::string, std::less<>> fields, std::string token,
                             Reply<GraphResult> done) {
    std::string relative = path;
    // Callers may leave out the leading slash, as "me?fields=id" does, since the endpoint has none
    // at its end.
    if (!relative.starts_with('/')) relative.insert(relative.begin(), '/');
    HttpRequest request{.url = settings_.endpoint + relative, .timeoutSeconds = requestSeconds};
    // Put among the fields, so it travels in the query or the body like any other field and
    // replaces an access_token the caller had set.
    if (!token.empty()) fields["access_token"] = std::move(token);
    if (method == GraphMethod::Get || method == GraphMethod::Delete) {
        // The path may already carry a query. With token T, "/me?fields=id" becomes
        // "/me?fields=id&access_token=T", while "/me/permissions" gets a "?" first.
        request.url += (relative.find('?') == std::string::npos ? "?" : "&") + formBody(fields);
        if (method == GraphMethod::Delete) request.method = "DELETE";
    } else {
        request.body = formBody(fields);
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    http_.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (response.ok()) return done({{}, response.body});
        // A body that is not JSON, such as a proxy's error page, leaves the plain message, for
        // instance "status 502". The raw body is passed on even after a failure, because poll and
        // initialise read the error code from it.
        const Json reply = Json::parse(response.body, nullptr, false);
        std::string message = response.status == 0 ? "no answer" : fmt::format("status {}", response.status);
        if (reply.is_object() && reply.contains("error") && reply["error"].is_object())
            message = reply["error"].value("message", message);
        done({{faultOf(response), message}, response.body});
    });
}

void GraphSocialClient::initialise(Reply<SocialInitResult> done) {
    if (token_.empty()) return later(life(), engine::Clock::Game, 0, [done = std::move(done)] { done({{}, false}); });
    // A kept login still holds when the network knows it.
    send(GraphMethod::Get, "me?fields=id", {}, token_, [this, done = std::move(done)](GraphResult result) {
        // Only a refusal or code 190 drops the kept login. When the network cannot be reached, the
        // token stays and the answer is still logged in, so playing offline does not cost the
        // player the login.
        if (result.error.fault == SocialFault::Refused ||
            (!result.ok() && errorCode(Json::parse(result.body, nullptr, false)) == 190)) {
            token_.clear();
            permissions_.clear();
            keepToken();
        }
        done({{}, isLoggedIn()});
    });
}

// Takes the short way when a token is held and covers every wanted permission: then only the
// profile is fetched. With an empty list any held token will do. Otherwise a device login starts,
// even if a token exists.
void GraphSocialClient::logIn(std::vector<std::string> readPermissions, Reply<SocialLoginResult> done) {
    if (!token_.empty() && std::ranges::all_of(readPermissions, [this](const std::string& wanted) {
            return std::ranges::find(permissions_, wanted) != permissions_.end();
        }))
        return send(GraphMethod::Get, "me?fields=id,name", {}, token_, [done = std::move(done), this](GraphResult me) {
            const Json reply = Json::parse(me.body, nullptr, false);
            if (!me.ok() || !reply.is_object())
                return done(
                    {me.error.fault == SocialFault::None ? SocialError{SocialFault::Service, "no profile"} : me.error});
            done({{}, {reply.value("id", ""), reply.value("name", "")}, permissions_});
        });
    std::string scope;
    for (const std::string& permission : readPermissions) scope += (scope.empty() ? "" : ",") + permission;
    // There is no user token yet, so the app's own token signs this request and the polls. The
    // lambda is mutable so that it can move the caller's callback into the pending login.
    send(GraphMethod::Post, "device/login", {{"scope", scope}}, appToken(),
         [this, done = std::move(done)](GraphResult result) mutable {
             const Json reply = Json::parse(result.body, nullptr, false);
             if (!result.ok() || !reply.is_object() || !reply.value("code", Json()).is_string() ||
                 !reply.value("user_code", Json()).is_string())
                 return done({result.ok() ? SocialError{SocialFault::Service, "no device code"} : result.error});
             auto pending = std::make_shared<Pending>();
             pending->code = reply["code"].get<std::string>();
             // Bounds what the reply may ask for: a missing interval gives 5 seconds, 0 becomes 1
             // and 300 becomes 60. The lifetime below is treated likewise, 420 seconds if missing
             // and between 30 and 1800 otherwise.
             pending->interval = std::clamp(reply.value("interval", 5.0f), 1.0f, 60.0f);
             pending->deadline =
                 engine::Time::now(engine::Clock::Real) + std::clamp(reply.value("expires_in", 420.0), 30.0, 1800.0);
             pending->done = std::move(done);
             const std::string page = reply.value("verification_uri", settings_.dialogEndpoint + "/device");
             if (showCode) showCode(std::pair(reply["user_code"].get<std::string>(), page));
             // The address comes from the reply, so only web addresses go to the browser. With any
             // other, the player still has the code and page from showCode.
             if (openPage_ && (page.starts_with("https://") || page.starts_with("http://"))) openPage_(page);
             poll(std::move(pending));
         });
}

// One round of the loop: wait an interval, check the deadline, ask, then finish, fail or start
// another round. The wait comes first, so the earliest question follows one interval after the
// code is shown. With an interval of 5 and a lifetime of 420 seconds, that makes at most about 84
// questions.
void GraphSocialClient::poll(std::shared_ptr<Pending> pending) {
    later(life(), engine::Clock::Real, pending->interval, [this, pending] {
        if (engine::Time::now(engine::Clock::Real) > pending->deadline) {
            if (showCode) showCode(std::nullopt);
            return pending->done({{SocialFault::Cancelled, "the code was not entered in time"}});
        }
        send(GraphMethod::Post, "device/login_status", {{"code", pending->code}}, appToken(),
             [this, pending](GraphResult result) {
                 const Json reply = Json::parse(result.body, nullptr, false);
                 if (result.ok() && reply.is_object() && reply.value("access_token", Json()).is_string())
                     return finishLogin(pending, reply["access_token"].get<std::string>());
                 const int code = errorCode(reply);
                 // A lost connection is retried like an unfinished login; the deadline is what
                 // ends the loop.
                 if (code == stillWaiting || code == slowDown || result.error.fault == SocialFault::Network) {
                     // Must be set before poll reads it for the next timer. Repeated requests to
                     // slow down take 5 to 10, 20, 40 and then 60, where it stays.
                     if (code == slowDown) pending->interval = std::min(60.0f, pending->interval * 2);
                     return poll(pending);
                 }
                 if (showCode) showCode(std::nullopt);
                 pending->done({{code == tooLate ? SocialFault::Cancelled : SocialFault::Service, "login refused"}});
             });
    });
}

// The order matters: token_ is set first because readPermissions sends it, and the file is written
// only after the permissions are in, so that both are saved together. The flag from
// readPermissions is ignored, so a failed permission read does not stop the login.
void GraphSocialClient::finishLogin(std::shared_ptr<Pending> pending, std::string token) {
    if (showCode) showCode(std::nullopt);
    token_ = std::move(token);
    readPermissions([this, pending](bool) {
        keepToken();
        send(GraphMethod::Get, "me?fields=id,name", {}, token_, [this, pending](GraphResult me) {
            const Json reply = Json::parse(me.body, nullptr, false);
            if (!me.ok() || !reply.is_object()) return pending->done({{SocialFault::Service, "no profile"}});
            pending->done({{}, {reply.value("id", ""), reply.value("name", "")}, permissions_});
        });
    });
}

// Replaces the list only once a usable reply is in hand; on failure the former list stays and the
// callback gets false.
void GraphSocialClient::readPermissions(Reply<bool> done) {
    send(GraphMethod::Get, "me/permissions", {}, token_, [this, done = std::move(done)](GraphResult result) {
        const Json reply = Json::parse(result.body, nullptr, false);
        if (!result.ok() || !reply.is_object() || !reply.value("data", Json()).is_array()) return done(false);
        permissions_.clear();
        // The reply also lists permissions that were not granted, so the status of each entry
        // decides: one marked "declined" is left out, and logIn would ask for it again.
        for (const Json& entry : reply["data"])
            if (entry.is_object() && entry.value("status", "") == "granted" &&
                entry.value("permission", Json()).is_string())
                permissions_.push_back(entry["permission"].get<std::string>());
        done(true);
    });
}

// Works on this machine only, without a request to the network; keepToken sees the empty token and
// deletes the file.
void GraphSocialClient::logOut() {
    token_.clear();
    permissions_.clear();
    keepToken();
}

void GraphSocialClient::graph(GraphRequest request, Reply<GraphResult> done) {
    if (token_.empty()) {
        return later(life(), engine::Clock::Game, 0, [done = std::move(done)] {
            // Shaped like the network's own error, so a caller that parses the body needs no
            // special case for being logged out.
            done({{SocialFault::Refused, "not logged in"}, R"({"error":{"message":"not logged in","code":2500}})"});
        });
    }
    send(request.method, request.path, std::move(request.fields), token_, std::move(done));
}

// Names and values of the query are encoded, so "a&b" in a message arrives as "a%26b" and does not
// start a new parameter. The dialog's name goes in as it is and must already fit a path.
std::string GraphSocialClient::dialogUrl(std::string_view dialog,
                                         const std::vector<std::pair<std::string, std::string>>& query) const {
    std::string url =
        fmt::format("{}/dialog/{}?app_id={}", settings_.dialogEndpoint, dialog, percentEncode(settings_.appId));
    for (const auto& [name, value] : query) url += "&" + percentEncode(name) + "=" + percentEncode(value);
    return url;
}

// The page of a dialog opens in the browser; what the player does there is not reported back, so a page that
// opened counts as done.
void GraphSocialClient::gameRequest(GameRequest request, Reply<GameRequestResult> done) {
    std::string to;
    for (const std::string& id : request.to) to += (to.empty() ? "" : ",") + id;
    const bool opened =
        openPage_ && openPage_(dialogUrl(
                         "apprequests",
                         {{"title", request.title}, {"message", request.message}, {"data", request.data}, {"to", to}}));
    // The page reports nothing back, so the recipients given in the result are the ones that were
    // asked for.
    GameRequestResult result{{}, "browser", request.to, Json{{"request", "browser"}, {"to", request.to}}.dump()};
    if (!opened || request.to.empty()) result = {{SocialFault::Cancelled, "the page did not open"}};
    later(life(), engine::Clock::Game, 0, [done = std::move(done), result = std::move(result)] { done(result); });
}

void GraphSocialClient::shareLink(ShareLink share, Reply<DialogResult> done) {
    const bool opened =
        openPage_ &&
        openPage_(dialogUrl("share", {{"href", share.link}, {"quote", share.title + " " + share.description}}));
    // The page is opened at once, but the answer waits for a later frame, so a caller never gets
    // its callback from inside this call. Without an openPage_ function the answer is Cancelled.
    later(life(), engine::Clock::Game, 0, [done = std::move(done), opened] {
        done(opened ? DialogResult{{}, R"({"posted":true})"} : DialogResult{{SocialFault::Cancelled, "no page"}});
    });
}

// Goes through the share dialog, and so has its answers and timing.
void GraphSocialClient::feed(FeedPost post, Reply<DialogResult> done) {
    shareLink({post.link, post.description, {}, {}}, std::move(done));
}

// Signed with the app's token, so it needs no login. Nobody waits for the outcome; a failure
// leaves only a debug message.
void GraphSocialClient::activateApp() {
    send(GraphMethod::Post, settings_.appId + "/activities",
         {{"event", "MOBILE_APP_INSTALL"}, {"advertiser_tracking_enabled", "0"}, {"application_tracking_enabled", "0"}},
         appToken(), [](GraphResult result) {
             if (!result.ok())
                 engine::logDebug("the social network was not told of the start: {}", result.error.message);
         });
}

std::string installSocialService(const GraphSettings& settings, GraphSocialClient::OpenPage openPage) {
    // Returns before touching the port, so whatever service is installed stays in use.
    if (!settings.complete()) return "the social service of this machine";
    // The client keeps a reference to the Http object, not a copy, so that object must outlive it.
    SocialClientPort::install(std::make_unique<GraphSocialClient>(
        http(), settings, engine::dataFolder() / "secrets" / "social-login.json", std::move(openPage)));
    return "the social network at " + settings.endpoint;
}

}  // namespace puffmere
