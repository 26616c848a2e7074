// Files out of the cloud's storage.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace puffmere::AwsRest {

// The bucket and the object's key of a bucket text that may carry a folder after a "/".
std::pair<std::string, std::string> objectOf(std::string_view bucketAndFolder, std::string_view key);

// Answers, in a later frame, with the object's bytes, or with nothing. Through the cloud's object store, signed as
// every request to it is.
void GetS3Object(std::string_view bucketAndFolder, std::string_view key,
                 std::function<void(std::optional<std::string>)> done);

}  // namespace puffmere::AwsRest
