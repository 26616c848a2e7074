// Files out of the cloud's storage.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace puffmere::AwsRest {

// Answers with the object's bytes, or with nothing. A build without a storage host asks nobody.
void GetS3Object(std::string_view bucketAndFolder, std::string_view key,
                 std::function<void(std::optional<std::string>)> done);

}  // namespace puffmere::AwsRest
