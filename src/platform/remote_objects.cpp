/*
 * Speaks the storage service's REST interface: an operation builds the address, sends a request
 * and turns the response into a result or an error. New buckets, downloads and small uploads go
 * through one helper that notes, hashes and sends; large uploads go in chunks, and listings as
 * presigned addresses whose XML answer objectListing reads. A bucket's own address is that of an
 * object with an empty key. No listing state is kept here, so a listing of several pages goes on
 * through the token that the caller passes back.
 */
#include "platform/remote_cloud.h"

#include <pugixml.hpp>

#include "engine/engine.h"
#include "engine/storage/xml_text.h"
#include "platform/http.h"
#include "platform/remote_requests.h"
#include "platform/request_signer.h"

namespace puffmere {
namespace {

using namespace remote;

// A listing's address stays good for two days.
constexpr std::int64_t listingExpiry = 2 * 24 * 60 * 60;

}  // namespace

ListObjectsResult remote_answers::objectListing(std::string_view body) {
    pugi::xml_document document;
    // A text that does not load and one with another root both leave an empty node, which the next
    // check refuses.
    const pugi::xml_node listing =
        engine::loadXml(document, body) ? document.child("ListBucketResult") : pugi::xml_node();
    if (!listing) return {unreadable};
    ListObjectsResult result;
    // A Size that is missing or no number reads as 0 rather than failing the listing.
    for (const pugi::xml_node object : listing.children("Contents"))
        result.objects.push_back({xmlText(object, "Key"), object.child("Size").text().as_llong()});
    // Without IsTruncated the listing counts as complete. A truncated one without a token is
    // refused, because a caller would take it for the last page and miss the remaining objects.
    if (listing.child("IsTruncated").text().as_bool()) {
        result.nextContinuationToken = xmlText(listing, "NextContinuationToken");
        if (result.nextContinuationToken->empty()) return {unreadable};
    }
    return result;
}

RemoteObjectStore::RemoteObjectStore(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                                     bool pathStyle)
    : client_(http, std::move(credentials), std::move(service), "s3"), pathStyle_(pathStyle) {}

std::string RemoteObjectStore::address(const std::string& bucket, const std::string& key) const {
    std::string base = client_.service().endpoint;
    while (base.ends_with('/')) base.pop_back();
    if (pathStyle_) {
        base += "/" + percentEncode(bucket);
    } else {
        // The bucket goes in behind "://", three characters on, or at the very front of an
        // endpoint without a scheme.
        const size_t host = base.find("://");
        base.insert(host == std::string::npos ? 0 : host + 3, bucket + ".");
    }
    return base + "/" + percentEncode(key, true);
}

void RemoteObjectStore::send(std::string method, const std::string& bucket, const std::string& key, std::string query,
                             std::optional<std::string> body, Http::Done done) {
    std::string url = address(bucket, key);
    // A body that is present but empty is noted as "(0 bytes)", an absent one without a size.
    noteSent(fmt::format("{} {} {}{}{}", method, bucket, key, query.empty() ? "" : "?" + query,
                         body ? fmt::format(" ({} bytes)", body->size()) : ""));
    if (!query.empty()) url += "?" + query;
    // Hashed before the body is moved into the request; an absent body hashes as the empty text.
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
        "list-type=2&max-keys=" + std::to_string(request.maxKeys) + "&prefix=" + percentEncode(request.prefix);
    // Encoded because the token is opaque text, and a '+' or '&' left in it would change the
    // query's meaning.
    if (request.continuationToken) query += "&continuation-token=" + percentEncode(*request.continuationToken);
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
        // Noted here because this path goes past the send above. 65535 bytes still go whole, 65536
        // go in chunks.
        noteSent(fmt::format("PUT {} {} ({} bytes)", bucket, key, bytes.size()));
        return client_.sendChunked(address(bucket, key), {}, std::move(bytes), answer);
    }
    send("PUT", bucket, key, "", std::move(bytes), std::move(answer));
}

}  // namespace puffmere
