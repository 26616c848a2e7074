// The cloud's ports over the network: the table service's JSON protocol, the storage service's REST interface and
// the identity service, each request signed, on the game's web requests.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "platform/cloud_settings.h"
#include "platform/http.h"
#include "platform/identity.h"
#include "platform/object_store.h"
#include "platform/table_store.h"
#include "platform/web_endpoints.h"

namespace puffmere {

// Keys for signing: fixed ones from the settings, or temporary ones from the identity service, kept until shortly
// before they expire. One fetch at a time; who asks meanwhile waits for its answer.
class CredentialSource : public engine::Tracked {
public:
    // Fixed keys.
    explicit CredentialSource(AwsCredentials fixed);
    // From the identity service, for an identity that it makes once.
    explicit CredentialSource(Identity& identity);
    // From the maker's token endpoint of the web services in use: the server's time, a proof made of it with the
    // proof text of the settings, and the keys that it answers with. Keys without a session token are used once and
    // fetched again for the next request.
    struct FromTokenEndpoint {};
    explicit CredentialSource(FromTokenEndpoint);

    void get(Reply<CredentialsResult> done);
    // The identity that the player already has, in place of a new one.
    void setIdentityId(std::string id) { identityId_ = std::move(id); }
    // Keys that the service refused are not used again.
    void forget() { cached_.reset(); }

private:
    std::optional<AwsCredentials> fixed_;
    Identity* identity_ = nullptr;
    bool fromTokenEndpoint_ = false;
    std::string identityId_;
    std::optional<CredentialsResult> cached_;
    std::vector<Reply<CredentialsResult>> waiting_;
    void answer(CredentialsResult result);
    void fetchToken();
};

// A signed exchange with one service: credentials first, then the request; every answer in a later frame.
class SignedClient : public engine::Tracked {
public:
    SignedClient(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                 std::string serviceName);

    // The address is whole and encoded.
    void send(std::string method, std::string url, HttpHeaders headers, std::optional<std::string> body,
              Http::Done done);
    // A GET of an address that carries its own signature in its query, valid for `expires` seconds, and no header.
    void sendPresigned(std::string url, std::int64_t expires, Http::Done done);
    // A PUT whose body goes in signed chunks of 64 KiB, each chained to the one before, as a streamed upload does.
    void sendChunked(std::string url, HttpHeaders headers, std::string payload, Http::Done done);
    // The address that `sendPresigned` would send, for whoever fetches it later; nothing when there are no keys.
    void presignedAddress(std::string url, std::int64_t expires, Reply<std::optional<std::string>> done);

    const ServiceSettings& service() const { return service_; }
    // Requests from now on go to this service; those on their way finish where they went.
    void setService(ServiceSettings service) { service_ = std::move(service); }

private:
    // Runs `signAndSend` with the keys, or answers in a later frame that there are none.
    void withKeys(Http::Done done, std::function<void(const AwsCredentials&, Http::Done)> signAndSend);
    void deliver(HttpRequest request, Http::Done done);
    SigningScope scope() const;

    Http& http_;
    std::shared_ptr<CredentialSource> credentials_;
    ServiceSettings service_;
    std::string serviceName_;
};

class RemoteTableStore : public TableStore {
public:
    RemoteTableStore(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                     std::string tablePrefix);

    TABLE_STORE_OVERRIDES;

    const ServiceSettings& service() const { return client_.service(); }
    void setService(ServiceSettings service) { client_.setService(std::move(service)); }

private:
    void awaitActive(std::string table, int checksLeft, Reply<CreateTableResult> done);

    SignedClient client_;
    std::string prefix_;
};

class RemoteObjectStore : public ObjectStore {
public:
    RemoteObjectStore(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                      bool pathStyle);

    OBJECT_STORE_OVERRIDES;

    // An address of the object that anyone may fetch with a plain GET for `expires` seconds; nothing without keys.
    void presignedUrl(std::string bucket, std::string key, std::int64_t expires,
                      Reply<std::optional<std::string>> done);

private:
    std::string address(const std::string& bucket, const std::string& key) const;
    void send(std::string method, const std::string& bucket, const std::string& key, std::string query,
              std::optional<std::string> body, Http::Done done);

    SignedClient client_;
    bool pathStyle_;
};

// What went to the remote table and storage services since the last call, one line a request, the latest only:
// "PutItem pf_userprofile {the body}" for the table service, "PUT pf-bucket key (12 bytes)" for storage; `dropped`
// learns how many older ones were not kept.
std::vector<std::string> takeRemoteRequests(size_t* dropped = nullptr);

// The identity service's unauthenticated identities.
class RemoteIdentity : public Identity {
public:
    RemoteIdentity(Http& http, ServiceSettings service, std::string poolId);

    IDENTITY_OVERRIDES;

    // The pool of identities to make them in, until the first is made: the keys keep the pool of their first use.
    void usePool(std::string poolId) {
        if (!used_) poolId_ = std::move(poolId);
    }
    const std::string& poolId() const { return poolId_; }

private:
    Http& http_;
    ServiceSettings service_;
    std::string poolId_;
    bool used_ = false;
};

// The identity service asked with signed requests, with the keys of the maker's token endpoint, as a client that
// has keys before it has an identity does; the keys for the identity are those same keys.
class SignedIdentity : public Identity {
public:
    SignedIdentity(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                   std::string poolId);

    IDENTITY_OVERRIDES;

private:
    SignedClient client_;
    std::shared_ptr<CredentialSource> credentials_;
    std::string poolId_;
};

struct WebSettings {
    // The API base of the time, token, credential and proxy endpoints, ending in "/".
    std::string api;
    // The bases of the public-address lookup, the feedback form and the legacy friend-data scripts.
    std::string address, support, friendData;
};

// The maker's web services on their hosts.
class RemoteWebEndpoints : public WebEndpoints {
public:
    RemoteWebEndpoints(Http& http, WebSettings settings);

    WEB_ENDPOINTS_OVERRIDES;

private:
    void get(std::string url, Reply<WebResult> done);
    void post(std::string url, std::string body, HttpHeaders headers, Reply<WebResult> done);

    Http& http_;
    WebSettings settings_;
};

// What an answer that is not a success says: the network, or the service's own error.
CloudError errorOf(const HttpResponse& response);

// The services' answers as the remote ports read them: whatever the bytes, a result or the fault that they are
// unreadable.
namespace remote_answers {
PageResult tablePage(std::string_view body);
// A page's answer read a few rows at a time, so that a page of thousands of rows, which a server may send at once,
// can be spread over frames. Once the last row is read, the page is what tablePage gives for the same bytes.
class TablePageReader {
public:
    explicit TablePageReader(std::string body);
    // Reads at most `rows` more rows; true once the whole page is read, or found unreadable.
    bool read(size_t rows);
    size_t rowsRead() const { return page_.items.size(); }
    // Whole once `read` has said so.
    PageResult& page() { return page_; }

private:
    // Where the value that starts at `at` ends, without reading it; npos where it does not end.
    size_t valueEnd(size_t at) const;
    size_t skipSpace(size_t at) const;
    void findRows();
    // The text of the next row; empty after the last; none where the rows cannot be told apart.
    std::optional<std::string_view> nextRow();
    bool finish();

    std::string body_;
    // The rows' list, from its '[' to just past its ']', and where the next row begins.
    size_t rowsBegin_ = std::string::npos, rowsEnd_ = std::string::npos, next_ = std::string::npos;
    PageResult page_;
    bool done_ = false;
};

BatchWriteResult unprocessedWrites(std::string_view body, std::string_view tablePrefix);
ListObjectsResult objectListing(std::string_view body);
}  // namespace remote_answers

}  // namespace puffmere
