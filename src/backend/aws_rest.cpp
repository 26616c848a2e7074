#include "backend/aws_rest.h"

#include "app/core/preference_keys.h"
#include "platform/object_store.h"

namespace puffmere::AwsRest {

// "media/video" with "list.csv" is the object "video/list.csv" of the bucket "media"; a text that ends in "/" keeps
// the empty folder piece, as the storage service's keys do.
std::pair<std::string, std::string> objectOf(std::string_view bucketAndFolder, std::string_view key) {
    const auto slash = bucketAndFolder.find('/');
    if (slash == std::string_view::npos) return {std::string(bucketAndFolder), std::string(key)};
    return {std::string(bucketAndFolder.substr(0, slash)),
            std::string(bucketAndFolder.substr(slash + 1)) + "/" + std::string(key)};
}

void GetS3Object(std::string_view bucketAndFolder, std::string_view key,
                 std::function<void(std::optional<std::string>)> done) {
    if (prefs::GDPRComply.get() != 1) return done(std::nullopt);
    auto [bucket, object] = objectOf(bucketAndFolder, key);
    objectStore().getObject(std::move(bucket), std::move(object), [done = std::move(done)](GetObjectResult answer) {
        done(answer.ok() ? std::optional(std::move(answer.bytes)) : std::nullopt);
    });
}

}  // namespace puffmere::AwsRest
