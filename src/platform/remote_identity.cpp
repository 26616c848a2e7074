/*
 * Asks the identity service for an identity and for keys, as JSON POSTs to its endpoint, and turns
 * the answers into results. RemoteIdentity sends both questions unsigned through one helper;
 * SignedIdentity signs the first with keys from its credential source and takes the second
 * straight from that source. A failed response becomes what errorOf makes of it, and a successful
 * one that lacks its id or keys becomes unreadable.
 */
#include "platform/remote_cloud.h"

#include <nlohmann/json.hpp>

#include "platform/cloud_heard.h"
#include "platform/remote_requests.h"

namespace puffmere {
namespace {

using nlohmann::json;
using namespace remote;

// The identity service's unauthenticated calls need no signature.
void askIdentity(Http& http, const ServiceSettings& service, std::string_view operation, const json& body,
                 std::function<void(const HttpResponse&, const std::optional<json>&)> done) {
    http.send({join(service.endpoint, "/"),
               body.dump(),
               {{"Content-Type", "application/x-amz-json-1.1"},
                {"X-Amz-Target", "AWSCognitoIdentityService." + std::string(operation)}},
               requestTimeoutSeconds},
              [done = std::move(done)](const HttpResponse& response) {
                  // The body of a failed response is not parsed here: done gets no JSON and looks
                  // at the response itself. The success signal is raised after done has returned.
                  done(response, response.ok() ? parseJson(response.body) : std::nullopt);
                  if (response.ok()) cloudRequestSucceeded.raise();
              });
}

}  // namespace

RemoteIdentity::RemoteIdentity(Http& http, ServiceSettings service, std::string poolId)
    : http_(http), service_(std::move(service)), poolId_(std::move(poolId)) {}

void RemoteIdentity::getId(Reply<IdentityResult> done) {
    // Set before the request goes, so that usePool cannot change the pool while the answer is on
    // its way.
    used_ = true;
    askIdentity(http_, service_, "GetId", {{"IdentityPoolId", poolId_}},
                [done = std::move(done)](const HttpResponse& response, const std::optional<json>& answer) {
                    if (!response.ok()) return done({errorOf(response)});
                    // A body that is no JSON object and an object without the member both end as
                    // an empty id, and so as unreadable.
                    const std::string id = answer ? answer->value("IdentityId", "") : "";
                    done(id.empty() ? IdentityResult{unreadable} : IdentityResult{{}, id});
                });
}

void RemoteIdentity::getCredentials(std::string identityId, Reply<CredentialsResult> done) {
    used_ = true;
    askIdentity(http_, service_, "GetCredentialsForIdentity", {{"IdentityId", identityId}},
                [done = std::move(done)](const HttpResponse& response, const std::optional<json>& answer) {
                    if (!response.ok()) return done({errorOf(response)});
                    const json keys = answer ? answer->value("Credentials", json::object()) : json::object();
                    // The expiry is read as a double, so a fraction is accepted and then dropped
                    // by the cast: 1700000000.5 becomes 1700000000. A missing or non-numeric one
                    // becomes 0.
                    CredentialsResult result{
                        {},
                        {keys.value("AccessKeyId", ""), keys.value("SecretKey", ""), keys.value("SessionToken", "")},
                        keys.contains("Expiration") && keys["Expiration"].is_number()
                            ? static_cast<std::int64_t>(keys["Expiration"].get<double>())
                            : 0};
                    done(result.credentials.empty() ? CredentialsResult{unreadable} : std::move(result));
                });
}

// The client gets a copy of the pointer before the rest is moved into the member. Members are
// initialised in the order of their declaration, so client_ must stay declared before
// credentials_.
SignedIdentity::SignedIdentity(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                               std::string poolId)
    : client_(http, credentials, std::move(service), "cognito-identity"),
      credentials_(std::move(credentials)),
      poolId_(std::move(poolId)) {}

void SignedIdentity::getId(Reply<IdentityResult> done) {
    const HttpHeaders headers{{"x-amz-target", "com.amazonaws.cognito.identity.model.AWSCognitoIdentityService.GetId"},
                              {"Content-Type", "application/x-amz-json-1.0"}};
    client_.send("POST", join(client_.service().endpoint, "/"), headers, json{{"IdentityPoolId", poolId_}}.dump(),
                 [done = std::move(done)](const HttpResponse& response) {
                     if (!response.ok()) return done({errorOf(response)});
                     const auto answer = parseJson(response.body);
                     const std::string id = answer ? answer->value("IdentityId", "") : "";
                     done(id.empty() ? IdentityResult{unreadable} : IdentityResult{{}, id});
                 });
}

void SignedIdentity::getCredentials(std::string, Reply<CredentialsResult> done) { credentials_->get(std::move(done)); }

}  // namespace puffmere
