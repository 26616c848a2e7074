// The maker's own web services: the server's time, the device's public address, ids and tokens for the table proxy,
// temporary keys for the signed client, the table proxy itself, the legacy friend-data scripts, the feedback form and
// the star tournament's claim script.
// Every answer comes in a later frame on the main thread; a failure is a result.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/cloud_answer.h"
#include "platform/cloud_error.h"
#include "platform/identity.h"

namespace puffmere {

struct WebResult {
    CloudError error;
    std::string body = {};
    bool ok() const { return !error; }
};

struct PlayerTokenResult {
    CloudError error;
    std::string token = {};
    // Only for a new player.
    std::string identity = {};
    bool ok() const { return !error; }
};

// The proxy's four table requests.
enum class ProxyOperation { Scan, Query, Insert, Update };

using FormFields = std::vector<std::pair<std::string, std::string>>;

class WebEndpoints {
public:
    virtual ~WebEndpoints() = default;

    // The server's time, as text.
    virtual void serverTime(Reply<WebResult> done) = 0;
    // The time that the personal offer keeps, as a date and time: the live players' clock or the test players'.
    virtual void offerTime(bool live, Reply<WebResult> done) = 0;
    // The device's public address, as text.
    virtual void publicAddress(Reply<WebResult> done) = 0;
    // A new player's id and proxy token, for a proof of the server time.
    virtual void newPlayer(std::string serverTime, std::string proof, Reply<PlayerTokenResult> done) = 0;
    // A proxy token for a known player.
    virtual void playerToken(std::string playerId, Reply<PlayerTokenResult> done) = 0;
    // Temporary keys for the signed client, for a proof of the server time.
    virtual void credentials(std::string serverTime, std::string proof, Reply<CredentialsResult> done) = 0;
    // One table request through the proxy: the request object ({"data": ..., "uid": ..., "env": ...}) as JSON
    // text, and the reply's JSON text.
    virtual void proxy(ProxyOperation operation, std::string token, std::string request, Reply<WebResult> done) = 0;
    // A form post to one of the legacy friend-data scripts, such as "level-data-friends.php"; the reply is XML.
    virtual void friendData(std::string script, FormFields fields, Reply<WebResult> done) = 0;
    // The feedback form.
    virtual void feedback(FormFields fields, Reply<WebResult> done) = 0;
    // The star tournament's claim script of the live players' folder or the test players': "uid" and "tournamentid"
    // mark the player's slot row as claimed; the reply is {"Message": true} when it did.
    virtual void starClaim(bool live, FormFields fields, Reply<WebResult> done) = 0;
};

// Declares, in a class's public part, its answer to every service above.
#define WEB_ENDPOINTS_OVERRIDES                                                                                   \
    void serverTime(Reply<WebResult> done) override;                                                              \
    void offerTime(bool live, Reply<WebResult> done) override;                                                    \
    void publicAddress(Reply<WebResult> done) override;                                                           \
    void newPlayer(std::string serverTime, std::string proof, Reply<PlayerTokenResult> done) override;            \
    void playerToken(std::string playerId, Reply<PlayerTokenResult> done) override;                               \
    void credentials(std::string serverTime, std::string proof, Reply<CredentialsResult> done) override;          \
    void proxy(ProxyOperation operation, std::string token, std::string request, Reply<WebResult> done) override; \
    void friendData(std::string script, FormFields fields, Reply<WebResult> done) override;                       \
    void feedback(FormFields fields, Reply<WebResult> done) override;                                             \
    void starClaim(bool live, FormFields fields, Reply<WebResult> done) override

WebEndpoints& webEndpoints();

// The proof that a request comes from the game: the MD5 of the proof text (a setting) and the server time.
std::string webProof(std::string_view proofText, std::string_view serverTime);
// The proof text of the settings in use; empty when none is set.
std::string& webProofText();

// The paths of the endpoints below their bases.
namespace web {
inline constexpr std::string_view serverTimePath = "api_t.php";
inline constexpr std::string_view liveOfferTimePath = "wdgames/frostmere/fmz_api/GetServerTime.php";
inline constexpr std::string_view testOfferTimePath = "wdgames2/frostmere/fmz_api/GetServerTime.php";
inline constexpr std::string_view newPlayerPath = "api_c.php";
inline constexpr std::string_view playerTokenPath = "api_g.php";
inline constexpr std::string_view credentialsPath = "api_token.php";
inline constexpr std::string_view addressPath = "myip/";
inline constexpr std::string_view feedbackPath = "userreview.php";
inline constexpr std::string_view friendDataPath = "serverdata/puffmere/";
inline constexpr std::string_view liveStarClaimPath = "wdgames/puffmere/api/star_userclaim.php";
inline constexpr std::string_view testStarClaimPath = "wdgames2/puffmere/api/star_userclaim.php";
std::string_view proxyPath(ProxyOperation operation);
}  // namespace web

}  // namespace puffmere
