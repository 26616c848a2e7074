#include "backend/aws_rest.h"

#include "app/core/preference_keys.h"
#include "app/core/settings.h"
#include "platform/http.h"

namespace puffmere::AwsRest {

void GetS3Object(std::string_view bucketAndFolder, std::string_view key,
                 std::function<void(std::optional<std::string>)> done) {
    const std::string host = settings().host("storage");
    if (host.empty() || prefs::GDPRComply.get() != 1) return done(std::nullopt);
    // PENDING(backend): sign the request. As it is, only public objects can be had.
    http().send({fmt::format("{}/{}/{}", host, bucketAndFolder, percentEncode(key))},
                [done = std::move(done)](const HttpResponse& response) {
                    done(response.ok() ? std::optional(response.body) : std::nullopt);
                });
}

}  // namespace puffmere::AwsRest
