/*
 * Signs requests to the cloud's services, sends them over Http and turns failed responses into a
 * CloudError. CredentialSource supplies the keys, which are fixed, kept from before, or fetched
 * through an Identity or the web endpoints; callers that come while a fetch is out share its
 * result. SignedClient asks it for keys before each request, signs by the device's own clock and
 * sends through deliver. When a service refuses the keys, deliver tells the source to forget them,
 * and the refused response still goes to its caller, not out again.
 */
#include "platform/remote_cloud.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/engine.h"
#include "engine/routine/calls.h"
#include "engine/storage/xml_text.h"
#include "platform/cloud_heard.h"
#include "platform/latest_requests.h"
#include "platform/remote_requests.h"

namespace puffmere {
namespace {

using nlohmann::json;
using namespace remote;

// Keys are renewed this long before they expire.
constexpr std::int64_t renewalMargin = 60;

LatestRequests<>& sentRequests() {
    static engine::PerRun<LatestRequests<>> sent(engine::Reach::Process);
    return *sent;
}

// The device's own clock, which signatures and key lifetimes go by whatever the game's clock says.
std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs in a later frame, as every answer of a port must.
void later(const engine::Life& owner, std::function<void()> call) {
    engine::scheduleCall({owner, nullptr, std::move(call), "cloud answer", engine::Clock::Real}, 0);
}

// A known code decides whatever the status: ExpiredTokenException is Refused even with status 400.
// The status speaks only for an unlisted or empty code, so 403 gives Refused, 404 NoObject and 500
// Service.
CloudFault faultOf(std::string_view code, int status) {
    static const std::map<std::string_view, CloudFault> faults{
        {"ConditionalCheckFailedException", CloudFault::ConditionFailed},
        {"ValidationException", CloudFault::Validation},
        {"SerializationException", CloudFault::Validation},
        {"InvalidParameterException", CloudFault::Validation},
        {"InvalidArgument", CloudFault::Validation},
        {"InvalidBucketName", CloudFault::Validation},
        {"ResourceNotFoundException", CloudFault::NoTable},
        {"ResourceInUseException", CloudFault::TableExists},
        {"BucketAlreadyOwnedByYou", CloudFault::TableExists},
        {"BucketAlreadyExists", CloudFault::TableExists},
        {"ProvisionedThroughputExceededException", CloudFault::Throttled},
        {"ThrottlingException", CloudFault::Throttled},
        {"RequestLimitExceeded", CloudFault::Throttled},
        {"TooManyRequestsException", CloudFault::Throttled},
        {"SlowDown", CloudFault::Throttled},
        {"UnrecognizedClientException", CloudFault::Refused},
        {"InvalidSignatureException", CloudFault::Refused},
        {"IncompleteSignatureException", CloudFault::Refused},
        {"MissingAuthenticationTokenException", CloudFault::Refused},
        {"ExpiredTokenException", CloudFault::Refused},
        {"AccessDeniedException", CloudFault::Refused},
        {"NotAuthorizedException", CloudFault::Refused},
        {"AccessDenied", CloudFault::Refused},
        {"InvalidAccessKeyId", CloudFault::Refused},
        {"SignatureDoesNotMatch", CloudFault::Refused},
        {"ExpiredToken", CloudFault::Refused},
        {"NoSuchBucket", CloudFault::NoBucket},
        {"NoSuchKey", CloudFault::NoObject},
    };
    const auto found = faults.find(code);
    if (found != faults.end()) return found->second;
    if (status == 403) return CloudFault::Refused;
    if (status == 404) return CloudFault::NoObject;
    return CloudFault::Service;
}

}  // namespace

std::vector<std::string> takeRemoteRequests(size_t* dropped) { return sentRequests().take(dropped); }

namespace remote {

// An answer came, so the request was carried out, but what it says is lost.
const CloudError unreadable{CloudFault::Network,
                            std::string(unreadableAnswerWords) + ": an answer that could not be read", true};

std::string xmlText(const pugi::xml_node& node, const char* child) { return node.child(child).text().as_string(); }

void noteSent(std::string line) { sentRequests().note(std::move(line)); }

// Broken text gives nothing instead of throwing, and so does JSON that is no object, such as a
// list, because errorOf goes on to value(), which throws on those.
std::optional<json> parseJson(std::string_view body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

// Drops the path's leading slash only when the endpoint already ends in one: "host/" and "/a" give
// "host/a". An endpoint without one needs a path that brings its own.
std::string join(const std::string& endpoint, std::string_view path) {
    return endpoint.ends_with('/') ? endpoint + std::string(path.substr(path.starts_with('/')))
                                   : endpoint + std::string(path);
}

}  // namespace remote

// Takes the first reading that fits: status 0 means no answer came, then a JSON object, then an
// XML Error with a Code, then the bare status. Call it only for a response that failed, since a
// good one would be given a fault too.
CloudError errorOf(const HttpResponse& response) {
    if (response.status == 0)
        return {CloudFault::Network, response.error.empty() ? "no connection" : response.error, response.requestSent};
    if (const auto answer = parseJson(response.body)) {
        std::string code = answer->value("__type", "");
        // The code may carry a prefix that ends in '#': "a.b#SlowDown" is cut to "SlowDown", and a
        // code without one is kept whole. faultOf knows only the short form.
        code = code.substr(code.find('#') == std::string::npos ? 0 : code.find('#') + 1);
        const std::string message = answer->value("message", answer->value("Message", ""));
        return {faultOf(code, response.status), code + (message.empty() ? "" : ": " + message)};
    }
    pugi::xml_document document;
    if (engine::loadXml(document, response.body)) {
        const pugi::xml_node error = document.child("Error");
        const std::string code = xmlText(error, "Code");
        if (!code.empty()) return {faultOf(code, response.status), code + ": " + xmlText(error, "Message")};
    }
    return {response.status >= 500 ? CloudFault::Service : faultOf("", response.status),
            fmt::format("status {}", response.status)};
}

CredentialSource::CredentialSource(AwsCredentials fixed) : fixed_(std::move(fixed)) {}
CredentialSource::CredentialSource(Identity& identity) : identity_(&identity) {}
CredentialSource::CredentialSource(FromTokenEndpoint) : fromTokenEndpoint_(true) {}

// Fixed keys, and kept ones that are still good, are given within this call. Kept keys with
// expiration 0 do not run out; others serve until the margin, so keys that expire at 1000 are
// still given at 939 and renewed at 940.
void CredentialSource::get(Reply<CredentialsResult> done) {
    if (fixed_) return done({{}, *fixed_});
    if (cached_ && (cached_->expiration == 0 || cached_->expiration - renewalMargin > systemSeconds()))
        return done(*cached_);
    // Queued before the fetch begins, since answer empties the queue and would miss a caller added
    // after it. Only the first in the queue starts a fetch.
    waiting_.push_back(std::move(done));
    if (waiting_.size() > 1) return;
    if (fromTokenEndpoint_) return fetchToken();
    const auto fetch = [this](std::string id) {
        identity_->getCredentials(
            id, guarded<CredentialsResult>(life(), [this](CredentialsResult result) { answer(std::move(result)); }));
    };
    if (!identityId_.empty()) return fetch(identityId_);
    // The id is kept once known, so a renewal goes straight to the keys. A failure here answers
    // everyone waiting and leaves the id empty, so the next fetch asks for it again.
    identity_->getId(guarded<IdentityResult>(life(), [this, fetch](IdentityResult result) {
        if (!result.ok()) return answer({result.error});
        identityId_ = result.identityId;
        fetch(identityId_);
    }));
}

// The time first, whose failure is sent as "-1" and still asks for the keys; then the keys for a proof of it.
void CredentialSource::fetchToken() {
    webEndpoints().serverTime(guarded<WebResult>(life(), [this](const WebResult& time) {
        const std::string serverTime = time.ok() ? time.body : "-1";
        webEndpoints().credentials(
            serverTime, webProof(webProofText(), serverTime),
            guarded<CredentialsResult>(life(), [this](CredentialsResult keys) { answer(std::move(keys)); }));
    }));
}

// A failure is passed on but not kept. Keys from the token endpoint that lack a session token are
// not kept either: they serve those waiting now, and a later get does not find them.
void CredentialSource::answer(CredentialsResult result) {
    if (result.ok() && !(fromTokenEndpoint_ && result.credentials.sessionToken.empty())) cached_ = result;
    // The queue is emptied before the calls, so a waiter that calls get again joins a new queue
    // instead of the one being walked.
    for (auto& waiter : std::exchange(waiting_, {})) waiter(result);
}

SignedClient::SignedClient(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                           std::string serviceName)
    : http_(http),
      credentials_(std::move(credentials)),
      service_(std::move(service)),
      serviceName_(std::move(serviceName)) {}

SigningScope SignedClient::scope() const { return {service_.region, serviceName_, systemSeconds()}; }

// Gets the keys, then hands them with done to signAndSend. Without keys nothing is sent, and done
// gets a response with status 0, which errorOf turns into a Network fault whose message begins "no
// credentials".
void SignedClient::withKeys(Http::Done done, std::function<void(const AwsCredentials&, Http::Done)> signAndSend) {
    credentials_->get(guarded<CredentialsResult>(
        life(), [this, done = std::move(done), signAndSend = std::move(signAndSend)](CredentialsResult keys) mutable {
            if (!keys.ok()) {
                return later(life(), [done = std::move(done), error = keys.error] {
                    done({0, {}, "no credentials: " + error.message});
                });
            }
            signAndSend(keys.credentials, std::move(done));
        }));
}

void SignedClient::deliver(HttpRequest request, Http::Done done) {
    http_.send(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
        // Refused keys may come back as 400 as well as 403, so the fault decides: a 400 with
        // ValidationException leaves the keys alone. The forgetting comes before done, which may
        // send the next request at once.
        if (response.status == 400 || response.status == 403) {
            if (errorOf(response).fault == CloudFault::Refused) credentials_->forget();
        }
        done(response);
        if (response.ok()) cloudRequestSucceeded.raise();
    });
}

void SignedClient::send(std::string method, std::string url, HttpHeaders headers, std::optional<std::string> body,
                        Http::Done done) {
    withKeys(std::move(done), [this, method = std::move(method), url = std::move(url), headers = std::move(headers),
                               body = std::move(body)](const AwsCredentials& keys, Http::Done done) mutable {
        // A missing body is hashed as empty text. The signature is made over the headers first,
        // and only then is a Host among them left out of what is sent.
        SigningRequest signing{method, url, std::move(headers), signer::sha256Hex(body.value_or(""))};
        signer::signHeaders(signing, keys, scope());
        std::erase_if(signing.headers, [](const auto& header) { return header.first == "Host"; });
        deliver({url, std::move(body), std::move(signing.headers), requestTimeoutSeconds, method}, std::move(done));
    });
}

// The signature goes into the address, so the request carries no headers of its own, and the
// payload is marked as unsigned.
void SignedClient::sendPresigned(std::string url, std::int64_t expires, Http::Done done) {
    withKeys(std::move(done), [this, url = std::move(url), expires](const AwsCredentials& keys, Http::Done done) {
        const SigningRequest signing{"GET", url, {}, std::string(signer::unsignedPayload)};
        deliver({signer::presign(signing, keys, scope(), expires), std::nullopt, {}, requestTimeoutSeconds, "GET"},
                std::move(done));
    });
}

// Makes an address as sendPresigned does but sends nothing. When there are no keys, done gets an
// empty optional without the reason.
void SignedClient::presignedAddress(std::string url, std::int64_t expires, Reply<std::optional<std::string>> done) {
    credentials_->get(guarded<CredentialsResult>(
        life(), [this, url = std::move(url), expires, done = std::move(done)](CredentialsResult keys) {
            std::optional<std::string> address;
            if (keys.ok()) {
                const SigningRequest signing{"GET", url, {}, std::string(signer::unsignedPayload)};
                address = signer::presign(signing, keys.credentials, scope(), expires);
            }
            // Kept keys are there at once, and the address must not come sooner than any other answer.
            later(life(), [done, address = std::move(address)] { done(address); });
        }));
}

void SignedClient::sendChunked(std::string url, HttpHeaders headers, std::string payload, Http::Done done) {
    withKeys(std::move(done), [this, url = std::move(url), headers = std::move(headers), payload = std::move(payload)](
                                  const AwsCredentials& keys, Http::Done done) mutable {
        // These headers must be in place before the signing. The decoded length is that of the
        // payload alone, while Content-Length is that of the chunked body; the SHA256 header holds
        // the streaming marker in place of a hash.
        headers.emplace_back("Content-Encoding", "aws-chunked");
        headers.emplace_back("X-Amz-Decoded-Content-Length", std::to_string(payload.size()));
        headers.emplace_back("Content-Length", std::to_string(signer::chunkedLength(payload.size(), chunkSize)));
        headers.emplace_back("X-Amz-Content-SHA256", std::string(signer::streamingPayload));
        SigningRequest signing{"PUT", url, std::move(headers), {}};
        signer::ChunkedBody chunked = signer::signChunked(signing, keys, scope(), payload, chunkSize);
        // The web layer sets the length of what it sends itself.
        std::erase_if(signing.headers,
                      [](const auto& header) { return header.first == "Host" || header.first == "Content-Length"; });
        deliver({url, std::move(chunked.body), std::move(signing.headers), requestTimeoutSeconds, "PUT"},
                std::move(done));
    });
}

}  // namespace puffmere
