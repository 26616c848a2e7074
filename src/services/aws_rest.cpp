/*
 * Reads, lists and writes objects in the cloud's store and obtains presigned addresses. Each
 * request first tests the player's consent and sends nothing unless GDPRComply is 1. The answers
 * of the store are reduced to an optional value or a bool, so callers learn that a request failed
 * but not why.
 */
#include "services/aws_rest.h"

#include "core/preference_keys.h"
#include "platform/object_store.h"
#include "platform/remote_cloud.h"

namespace puffmere::AwsRest {

// "media/video" with "list.csv" is the object "video/list.csv" of the bucket "media"; a text that ends in "/" keeps
// the empty folder piece, as the storage service's keys do.
std::pair<std::string, std::string> objectOf(std::string_view bucketAndFolder, std::string_view key) {
    // Only the first slash divides: "media/video/new" with "a.csv" gives the bucket "media" and
    // the object "video/new/a.csv".
    const auto slash = bucketAndFolder.find('/');
    if (slash == std::string_view::npos) return {std::string(bucketAndFolder), std::string(key)};
    return {std::string(bucketAndFolder.substr(0, slash)),
            std::string(bucketAndFolder.substr(slash + 1)) + "/" + std::string(key)};
}

void GetS3Object(std::string_view bucketAndFolder, std::string_view key,
                 std::function<void(std::optional<std::string>)> done) {
    // Without consent done is called at once, before this function returns, while the listing,
    // storing and address requests drop the call. It is not tested for being empty, so a callable
    // must be passed.
    if (prefs::GDPRComply.get() != 1) return done(std::nullopt);
    auto [bucket, object] = objectOf(bucketAndFolder, key);
    objectStore().getObject(std::move(bucket), std::move(object), [done = std::move(done)](GetObjectResult answer) {
        // An object of no bytes answers with an empty string, which differs from the nullopt of a
        // failure.
        done(answer.ok() ? std::optional(std::move(answer.bytes)) : std::nullopt);
    });
}

namespace {

constexpr std::int64_t presignedLifetime = 2 * 24 * 60 * 60;

void listPage(ListObjectsRequest request, std::function<void(std::optional<std::vector<ObjectSummary>>)> done) {
    if (prefs::GDPRComply.get() != 1) return;
    objectStore().listObjects(std::move(request), [done = std::move(done)](ListObjectsResult answer) {
        // An empty std::function throws when called, hence the test. A listing that finds no keys
        // still answers with an empty vector.
        if (done) done(answer.ok() ? std::optional(std::move(answer.objects)) : std::nullopt);
    });
}

}  // namespace

void ListS3Object(std::string bucket, std::string prefix,
                  std::function<void(std::optional<std::vector<ObjectSummary>>)> done) {
    listPage({std::move(bucket), std::move(prefix)}, std::move(done));
}

void ListS3Object_Main(std::string bucket, std::string_view,
                       std::function<void(std::optional<std::vector<ObjectSummary>>)> done) {
    listPage({std::move(bucket)}, std::move(done));
}

void PutS3Object(std::string bucket, std::string key, std::string content, std::function<void(bool)> done) {
    if (prefs::GDPRComply.get() != 1) return;
    objectStore().putObject(std::move(bucket), std::move(key), std::move(content),
                            [done = std::move(done)](PutObjectResult answer) {
                                // The header gives done an empty default, so a caller may leave it
                                // out.
                                if (done) done(answer.ok());
                            });
}

std::string Make65KPayload(std::string_view content) {
    std::string block;
    // The line break makes the block grow even for empty content, so the loop always ends. Content
    // of 99 characters adds 100 a round and stops after 11 rounds at 1,100, which makes a payload
    // of 72,600 bytes.
    while (block.size() < 1024) {
        block += content;
        block += '\n';
    }
    std::string payload;
    payload.reserve(block.size() * 66);
    for (int copy = 0; copy < 66; ++copy) payload += block;
    return payload;
}

void PutS3ObjectChunked(std::string bucket, std::string key, std::string_view content, std::function<void(bool)> done) {
    PutS3Object(std::move(bucket), std::move(key), Make65KPayload(content), std::move(done));
}

void PresignedUrl(std::string bucket, std::string key, std::function<void(std::optional<std::string>)> done) {
    if (prefs::GDPRComply.get() != 1) return;
    // The cast yields null for a store of another kind, which cannot presign.
    auto* remote = dynamic_cast<RemoteObjectStore*>(&objectStore());
    if (!remote) {
        // Answered in a later frame all the same, through a listing that costs nothing.
        return objectStore().listObjects({std::move(bucket), std::move(key), {}, 1}, [done](ListObjectsResult) {
            if (done) done(std::nullopt);
        });
    }
    // Bucket and key are still whole here, because the branch that moves them away has returned.
    remote->presignedUrl(std::move(bucket), std::move(key), presignedLifetime,
                         [done = std::move(done)](std::optional<std::string> address) {
                             if (done) done(std::move(address));
                         });
}

}  // namespace puffmere::AwsRest
