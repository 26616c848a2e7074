#include "platform/remote_cloud.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/engine.h"
#include "engine/routine/calls.h"
#include "engine/storage/xml_text.h"
#include "platform/attribute_json.h"
#include "platform/latest_requests.h"

namespace puffmere {
namespace {

using nlohmann::json;

// Keys are renewed this long before they expire.
constexpr std::int64_t renewalMargin = 60;
constexpr float requestTimeoutSeconds = 30;
constexpr int tableActivationChecks = 240;
constexpr float tableActivationPause = 0.5f;
// Uploads of at least this many bytes go in signed chunks of this size.
constexpr std::uint64_t chunkSize = 65536;
// A listing's address stays good for two days.
constexpr std::int64_t listingExpiry = 2 * 24 * 60 * 60;

LatestRequests<>& sentRequests() {
    static engine::PerRun<LatestRequests<>> sent(engine::Reach::Process);
    return *sent;
}

void noteSent(std::string line) { sentRequests().note(std::move(line)); }

// The device's own clock, which signatures and key lifetimes go by whatever the game's clock says.
std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs in a later frame, as every answer of a port must.
void later(const engine::Life& owner, std::function<void()> call) {
    engine::scheduleCall({owner, nullptr, std::move(call), "cloud answer", engine::Clock::Real}, 0);
}

std::optional<json> parseJson(std::string_view body) {
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

const CloudError unreadable{CloudFault::Network, "an answer that could not be read"};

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

std::string join(const std::string& endpoint, std::string_view path) {
    return endpoint.ends_with('/') ? endpoint + std::string(path.substr(path.starts_with('/')))
                                   : endpoint + std::string(path);
}

// The request body's expression members, present only when given.
void addExpressions(json& body, const Names& names, const Values& values) {
    if (!names.empty()) body["ExpressionAttributeNames"] = names;
    if (!values.empty()) {
        json encoded = json::object();
        for (const auto& [name, value] : values) encoded[name] = toJson(value);
        body["ExpressionAttributeValues"] = std::move(encoded);
    }
}

std::string returnValuesName(ReturnValues values) {
    switch (values) {
        case ReturnValues::None: return "NONE";
        case ReturnValues::AllOld: return "ALL_OLD";
        case ReturnValues::AllNew: return "ALL_NEW";
        case ReturnValues::UpdatedOld: return "UPDATED_OLD";
        case ReturnValues::UpdatedNew: return "UPDATED_NEW";
    }
    return "NONE";
}

json keySchema(const KeyAttribute& hash, const std::optional<KeyAttribute>& range) {
    json schema = json::array({{{"AttributeName", hash.name}, {"KeyType", "HASH"}}});
    if (range) schema.push_back({{"AttributeName", range->name}, {"KeyType", "RANGE"}});
    return schema;
}

// A member that holds an item, read strictly: a garbled one makes the whole answer unreadable.
std::optional<std::optional<Item>> readItem(const json& answer, std::string_view member) {
    const auto found = answer.find(member);
    if (found == answer.end()) return std::optional<Item>();
    std::optional<Item> item = itemFromJson(*found);
    if (!item) return std::nullopt;
    return item;
}

template <class Result>
using Reader = std::function<Result(const json&)>;

template <class Result>
Result failed(CloudError error) {
    if constexpr (std::is_same_v<Result, std::optional<bool>>)
        return std::nullopt;
    else
        return Result{std::move(error)};
}

// The table service's operations: one target, a JSON body, a JSON answer.
template <class Result>
void exchange(SignedClient& client, std::string_view operation, const json& body, Reply<Result> done,
              Reader<Result> read) {
    const HttpHeaders headers{{"Content-Type", "application/x-amz-json-1.0"},
                              {"X-Amz-Target", "DynamoDB_20120810." + std::string(operation)}};
    std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    noteSent(fmt::format("{} {} {}", operation, body.value("TableName", json("")).get<std::string>(), text));
    client.send("POST", join(client.service().endpoint, "/"), headers, std::move(text),
                [done = std::move(done), read = std::move(read)](const HttpResponse& response) {
                    if (!response.ok()) return done(failed<Result>(errorOf(response)));
                    const auto answer = parseJson(response.body);
                    if (!answer) return done(failed<Result>(unreadable));
                    try {
                        done(read(*answer));
                    } catch (const json::exception&) {
                        done(failed<Result>(unreadable));
                    }
                });
}

PageResult readPage(const json& answer) {
    PageResult page;
    for (const json& row : answer.value("Items", json::array())) {
        auto item = itemFromJson(row);
        if (!item) return PageResult{unreadable};
        page.items.push_back(std::move(*item));
    }
    const auto last = readItem(answer, "LastEvaluatedKey");
    if (!last) return PageResult{unreadable};
    page.lastEvaluatedKey = *last;
    page.scannedCount = answer.value("ScannedCount", 0);
    return page;
}

// The writes that the service handed back, under the tables' own names.
BatchWriteResult readUnprocessed(const json& answer, std::string_view prefix) {
    BatchWriteResult result;
    // Kept in a local: the members walked below belong to it.
    const json handedBack = answer.value("UnprocessedItems", json::object());
    for (const auto& [table, requests] : handedBack.items()) {
        const std::string name = table.starts_with(prefix) ? table.substr(prefix.size()) : table;
        for (const json& request : requests) {
            WriteRequest write;
            if (request.contains("PutRequest")) write.put = itemFromJson(request["PutRequest"].at("Item"));
            if (request.contains("DeleteRequest")) write.deleteKey = itemFromJson(request["DeleteRequest"].at("Key"));
            if (!write.put && !write.deleteKey) return BatchWriteResult{unreadable};
            result.unprocessed[name].push_back(std::move(write));
        }
    }
    return result;
}

template <class Result, class Read>
Result readJsonAnswer(std::string_view body, Read read) {
    const auto answer = parseJson(body);
    if (!answer) return Result{unreadable};
    try {
        return read(*answer);
    } catch (const json::exception&) {
        return Result{unreadable};
    }
}

json pageBody(const std::string& table, const std::optional<std::string>& index,
              const std::optional<std::string>& filter, const std::optional<std::string>& projection,
              const Names& names, const Values& values, const std::optional<int>& limit,
              const std::optional<Item>& start, bool consistentRead) {
    json body{{"TableName", table}};
    if (index) body["IndexName"] = *index;
    if (filter) body["FilterExpression"] = *filter;
    if (projection) body["ProjectionExpression"] = *projection;
    if (limit) body["Limit"] = *limit;
    if (start) body["ExclusiveStartKey"] = toJson(*start);
    if (consistentRead) body["ConsistentRead"] = true;
    addExpressions(body, names, values);
    return body;
}

std::string xmlText(const pugi::xml_node& node, const char* child) { return node.child(child).text().as_string(); }

}  // namespace

std::vector<std::string> takeRemoteRequests() { return sentRequests().take(); }

PageResult remote_answers::tablePage(std::string_view body) { return readJsonAnswer<PageResult>(body, readPage); }

BatchWriteResult remote_answers::unprocessedWrites(std::string_view body, std::string_view tablePrefix) {
    return readJsonAnswer<BatchWriteResult>(body,
                                            [&](const json& answer) { return readUnprocessed(answer, tablePrefix); });
}

ListObjectsResult remote_answers::objectListing(std::string_view body) {
    pugi::xml_document document;
    const pugi::xml_node listing =
        engine::loadXml(document, body) ? document.child("ListBucketResult") : pugi::xml_node();
    if (!listing) return {unreadable};
    ListObjectsResult result;
    for (const pugi::xml_node object : listing.children("Contents"))
        result.objects.push_back({xmlText(object, "Key"), object.child("Size").text().as_llong()});
    if (listing.child("IsTruncated").text().as_bool()) {
        result.nextContinuationToken = xmlText(listing, "NextContinuationToken");
        if (result.nextContinuationToken->empty()) return {unreadable};
    }
    return result;
}

CloudError errorOf(const HttpResponse& response) {
    if (response.status == 0) return {CloudFault::Network, response.error.empty() ? "no connection" : response.error};
    if (const auto answer = parseJson(response.body)) {
        std::string code = answer->value("__type", "");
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

void CredentialSource::get(Reply<CredentialsResult> done) {
    if (fixed_) return done({{}, *fixed_});
    if (cached_ && (cached_->expiration == 0 || cached_->expiration - renewalMargin > systemSeconds()))
        return done(*cached_);
    waiting_.push_back(std::move(done));
    if (waiting_.size() > 1) return;
    if (fromTokenEndpoint_) return fetchToken();
    const auto fetch = [this](std::string id) {
        identity_->getCredentials(
            id, guarded<CredentialsResult>(life(), [this](CredentialsResult result) { answer(std::move(result)); }));
    };
    if (!identityId_.empty()) return fetch(identityId_);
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

void CredentialSource::answer(CredentialsResult result) {
    if (result.ok() && !(fromTokenEndpoint_ && result.credentials.sessionToken.empty())) cached_ = result;
    for (auto& waiter : std::exchange(waiting_, {})) waiter(result);
}

SignedClient::SignedClient(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                           std::string serviceName)
    : http_(http),
      credentials_(std::move(credentials)),
      service_(std::move(service)),
      serviceName_(std::move(serviceName)) {}

SigningScope SignedClient::scope() const { return {service_.region, serviceName_, systemSeconds()}; }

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
        if (response.status == 400 || response.status == 403) {
            if (errorOf(response).fault == CloudFault::Refused) credentials_->forget();
        }
        done(response);
    });
}

void SignedClient::send(std::string method, std::string url, HttpHeaders headers, std::optional<std::string> body,
                        Http::Done done) {
    withKeys(std::move(done), [this, method = std::move(method), url = std::move(url), headers = std::move(headers),
                               body = std::move(body)](const AwsCredentials& keys, Http::Done done) mutable {
        SigningRequest signing{method, url, std::move(headers), signer::sha256Hex(body.value_or(""))};
        signer::signHeaders(signing, keys, scope());
        std::erase_if(signing.headers, [](const auto& header) { return header.first == "Host"; });
        deliver({url, std::move(body), std::move(signing.headers), requestTimeoutSeconds, method}, std::move(done));
    });
}

void SignedClient::sendPresigned(std::string url, std::int64_t expires, Http::Done done) {
    withKeys(std::move(done), [this, url = std::move(url), expires](const AwsCredentials& keys, Http::Done done) {
        const SigningRequest signing{"GET", url, {}, std::string(signer::unsignedPayload)};
        deliver({signer::presign(signing, keys, scope(), expires), std::nullopt, {}, requestTimeoutSeconds, "GET"},
                std::move(done));
    });
}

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

RemoteTableStore::RemoteTableStore(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                                   std::string tablePrefix)
    : client_(http, std::move(credentials), std::move(service), "dynamodb"), prefix_(std::move(tablePrefix)) {}

void RemoteTableStore::createTable(TableSchema schema, Reply<CreateTableResult> done) {
    json definitions = json::array();
    std::set<std::string> defined;
    const auto define = [&](const KeyAttribute& key) {
        if (defined.insert(key.name).second)
            definitions.push_back({{"AttributeName", key.name}, {"AttributeType", std::string(typeName(key.type))}});
    };
    define(schema.hash);
    if (schema.range) define(*schema.range);
    json body{{"TableName", prefix_ + schema.name},
              {"KeySchema", keySchema(schema.hash, schema.range)},
              {"BillingMode", "PAY_PER_REQUEST"}};
    if (!schema.indexes.empty()) {
        json indexes = json::array();
        for (const IndexSchema& index : schema.indexes) {
            define(index.hash);
            if (index.range) define(*index.range);
            indexes.push_back({{"IndexName", index.name},
                               {"KeySchema", keySchema(index.hash, index.range)},
                               {"Projection", {{"ProjectionType", "ALL"}}}});
        }
        body["GlobalSecondaryIndexes"] = std::move(indexes);
    }
    body["AttributeDefinitions"] = std::move(definitions);
    const std::string name = prefix_ + schema.name;
    exchange<CreateTableResult>(
        client_, "CreateTable", body,
        [this, name, done = std::move(done)](CreateTableResult created) mutable {
            if (!created.ok()) return done(std::move(created));
            awaitActive(name, tableActivationChecks, std::move(done));
        },
        [](const json&) { return CreateTableResult{}; });
}

// A new table takes requests only once it and its indexes are active.
void RemoteTableStore::awaitActive(std::string table, int checksLeft, Reply<CreateTableResult> done) {
    exchange<std::optional<bool>>(
        client_, "DescribeTable", {{"TableName", table}},
        [this, table, checksLeft, done = std::move(done)](std::optional<bool> active) mutable {
            if (!active) return done({{CloudFault::Service, "the new table cannot be described"}});
            if (*active) return done({});
            if (checksLeft <= 0) return done({{CloudFault::Service, "the new table did not become active"}});
            engine::scheduleCall({client_.life(), nullptr,
                                  [this, table, checksLeft, done = std::move(done)]() mutable {
                                      awaitActive(table, checksLeft - 1, std::move(done));
                                  },
                                  "table activation", engine::Clock::Real},
                                 tableActivationPause);
        },
        [](const json& answer) -> std::optional<bool> {
            const json& description = answer.at("Table");
            bool active = description.value("TableStatus", "") == "ACTIVE";
            for (const json& index : description.value("GlobalSecondaryIndexes", json::array()))
                active = active && index.value("IndexStatus", "") == "ACTIVE";
            return active;
        });
}

void RemoteTableStore::getItem(GetItemRequest request, Reply<GetItemResult> done) {
    json body{{"TableName", prefix_ + request.table}, {"Key", toJson(request.key)}};
    if (request.projection) body["ProjectionExpression"] = *request.projection;
    if (request.consistentRead) body["ConsistentRead"] = true;
    addExpressions(body, request.names, {});
    exchange<GetItemResult>(client_, "GetItem", body, std::move(done), [](const json& answer) {
        auto item = readItem(answer, "Item");
        return item ? GetItemResult{{}, std::move(*item)} : GetItemResult{unreadable};
    });
}

void RemoteTableStore::putItem(PutItemRequest request, Reply<WriteResult> done) {
    json body{{"TableName", prefix_ + request.table}, {"Item", toJson(request.item)}};
    if (request.condition) body["ConditionExpression"] = *request.condition;
    addExpressions(body, request.names, request.values);
    exchange<WriteResult>(client_, "PutItem", body, std::move(done), [](const json&) { return WriteResult{}; });
}

void RemoteTableStore::updateItem(UpdateItemRequest request, Reply<WriteResult> done) {
    json body{
        {"TableName", prefix_ + request.table}, {"Key", toJson(request.key)}, {"UpdateExpression", request.update}};
    if (request.condition) body["ConditionExpression"] = *request.condition;
    if (request.returnValues != ReturnValues::None) body["ReturnValues"] = returnValuesName(request.returnValues);
    addExpressions(body, request.names, request.values);
    exchange<WriteResult>(client_, "UpdateItem", body, std::move(done), [](const json& answer) {
        auto attributes = readItem(answer, "Attributes");
        return attributes ? WriteResult{{}, std::move(*attributes)} : WriteResult{unreadable};
    });
}

void RemoteTableStore::deleteItem(DeleteItemRequest request, Reply<WriteResult> done) {
    json body{{"TableName", prefix_ + request.table}, {"Key", toJson(request.key)}};
    if (request.condition) body["ConditionExpression"] = *request.condition;
    addExpressions(body, request.names, request.values);
    exchange<WriteResult>(client_, "DeleteItem", body, std::move(done), [](const json&) { return WriteResult{}; });
}

void RemoteTableStore::query(QueryRequest request, Reply<PageResult> done) {
    json body = pageBody(prefix_ + request.table, request.index, request.filter, request.projection, request.names,
                         request.values, request.limit, request.exclusiveStartKey, request.consistentRead);
    body["KeyConditionExpression"] = request.keyCondition;
    if (!request.scanForward) body["ScanIndexForward"] = false;
    exchange<PageResult>(client_, "Query", body, std::move(done), readPage);
}

void RemoteTableStore::scan(ScanRequest request, Reply<PageResult> done) {
    const json body =
        pageBody(prefix_ + request.table, request.index, request.filter, request.projection, request.names,
                 request.values, request.limit, request.exclusiveStartKey, request.consistentRead);
    exchange<PageResult>(client_, "Scan", body, std::move(done), readPage);
}

void RemoteTableStore::batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) {
    json items = json::object();
    for (const auto& [table, requests] : writes) {
        json list = json::array();
        for (const WriteRequest& write : requests) {
            if (write.put)
                list.push_back({{"PutRequest", {{"Item", toJson(*write.put)}}}});
            else if (write.deleteKey)
                list.push_back({{"DeleteRequest", {{"Key", toJson(*write.deleteKey)}}}});
        }
        items[prefix_ + table] = std::move(list);
    }
    exchange<BatchWriteResult>(client_, "BatchWriteItem", {{"RequestItems", std::move(items)}}, std::move(done),
                               [prefix = prefix_](const json& answer) { return readUnprocessed(answer, prefix); });
}

RemoteObjectStore::RemoteObjectStore(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                                     bool pathStyle)
    : client_(http, std::move(credentials), std::move(service), "s3"), pathStyle_(pathStyle) {}

std::string RemoteObjectStore::address(const std::string& bucket, const std::string& key) const {
    std::string base = client_.service().endpoint;
    while (base.ends_with('/')) base.pop_back();
    if (pathStyle_) {
        base += "/" + signer::uriEncode(bucket);
    } else {
        const size_t host = base.find("://");
        base.insert(host == std::string::npos ? 0 : host + 3, bucket + ".");
    }
    return base + "/" + signer::uriEncode(key, true);
}

void RemoteObjectStore::send(std::string method, const std::string& bucket, const std::string& key, std::string query,
                             std::optional<std::string> body, Http::Done done) {
    std::string url = address(bucket, key);
    noteSent(fmt::format("{} {} {}{}{}", method, bucket, key, query.empty() ? "" : "?" + query,
                         body ? fmt::format(" ({} bytes)", body->size()) : ""));
    if (!query.empty()) url += "?" + query;
    const std::string hash = signer::sha256Hex(body.value_or(""));
    client_.send(std::move(method), std::move(url), {{"x-amz-content-sha256", hash}}, std::move(body), std::move(done));
}

void RemoteObjectStore::presignedUrl(std::string bucket, std::string key, std::int64_t expires,
                                     Reply<std::optional<std::string>> done) {
    client_.presignedAddress(address(bucket, key), expires, std::move(done));
}

void RemoteObjectStore::createBucket(std::string bucket, Reply<PutObjectResult> done) {
    const std::string& region = client_.service().region;
    std::optional<std::string> body = std::string();
    // Outside the first region a bucket says where it lives.
    if (!region.empty() && region != "us-east-1")
        body = "<CreateBucketConfiguration xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><LocationConstraint>" +
               region + "</LocationConstraint></CreateBucketConfiguration>";
    send("PUT", bucket, "", "", std::move(body), [done = std::move(done)](const HttpResponse& response) {
        done(response.ok() ? PutObjectResult{} : PutObjectResult{errorOf(response)});
    });
}

void RemoteObjectStore::listObjects(ListObjectsRequest request, Reply<ListObjectsResult> done) {
    // A listing is a presigned address, as a page that anyone may be handed to fetch.
    std::string query =
        "list-type=2&max-keys=" + std::to_string(request.maxKeys) + "&prefix=" + signer::uriEncode(request.prefix);
    if (request.continuationToken) query += "&continuation-token=" + signer::uriEncode(*request.continuationToken);
    client_.sendPresigned(
        address(request.bucket, "") + "?" + query, listingExpiry,
        [done = std::move(done)](const HttpResponse& response) {
            done(response.ok() ? remote_answers::objectListing(response.body) : ListObjectsResult{errorOf(response)});
        });
}

void RemoteObjectStore::getObject(std::string bucket, std::string key, Reply<GetObjectResult> done) {
    send("GET", bucket, key, "", std::nullopt, [done = std::move(done)](const HttpResponse& response) {
        done(response.ok() ? GetObjectResult{{}, response.body} : GetObjectResult{errorOf(response)});
    });
}

void RemoteObjectStore::putObject(std::string bucket, std::string key, std::string bytes, Reply<PutObjectResult> done) {
    auto answer = [done = std::move(done)](const HttpResponse& response) {
        done(response.ok() ? PutObjectResult{} : PutObjectResult{errorOf(response)});
    };
    // A large file goes in signed chunks, so that no part of it travels unsigned and none is hashed twice.
    if (bytes.size() >= chunkSize) {
        noteSent(fmt::format("PUT {} {} ({} bytes)", bucket, key, bytes.size()));
        return client_.sendChunked(address(bucket, key), {}, std::move(bytes), answer);
    }
    send("PUT", bucket, key, "", std::move(bytes), std::move(answer));
}

RemoteIdentity::RemoteIdentity(Http& http, ServiceSettings service, std::string poolId)
    : http_(http), service_(std::move(service)), poolId_(std::move(poolId)) {}

namespace {

// The identity service's unauthenticated calls need no signature.
void askIdentity(Http& http, const ServiceSettings& service, std::string_view operation, const json& body,
                 std::function<void(const HttpResponse&, const std::optional<json>&)> done) {
    http.send({join(service.endpoint, "/"),
               body.dump(),
               {{"Content-Type", "application/x-amz-json-1.1"},
                {"X-Amz-Target", "AWSCognitoIdentityService." + std::string(operation)}},
               requestTimeoutSeconds},
              [done = std::move(done)](const HttpResponse& response) {
                  done(response, response.ok() ? parseJson(response.body) : std::nullopt);
              });
}

}  // namespace

void RemoteIdentity::getId(Reply<IdentityResult> done) {
    used_ = true;
    askIdentity(http_, service_, "GetId", {{"IdentityPoolId", poolId_}},
                [done = std::move(done)](const HttpResponse& response, const std::optional<json>& answer) {
                    if (!response.ok()) return done({errorOf(response)});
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
                    CredentialsResult result{
                        {},
                        {keys.value("AccessKeyId", ""), keys.value("SecretKey", ""), keys.value("SessionToken", "")},
                        keys.contains("Expiration") && keys["Expiration"].is_number()
                            ? static_cast<std::int64_t>(keys["Expiration"].get<double>())
                            : 0};
                    done(result.credentials.empty() ? CredentialsResult{unreadable} : std::move(result));
                });
}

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
