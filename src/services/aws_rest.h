// Files out of the cloud's storage.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object_store.h"

namespace puffmere::AwsRest {

// The bucket and the object's key of a bucket text that may carry a folder after a "/".
std::pair<std::string, std::string> objectOf(std::string_view bucketAndFolder, std::string_view key);

// Answers, in a later frame, with the object's bytes, or with nothing. Through the cloud's object store, signed as
// every request to it is.
void GetS3Object(std::string_view bucketAndFolder, std::string_view key,
                 std::function<void(std::optional<std::string>)> done);

// The rest of the storage requests, which nothing of the game asks for. Each answers in a later frame, with nothing
// for a failure; without consent they send nothing and answer nothing.

// One page of the keys under the prefix, through a presigned listing address.
void ListS3Object(std::string bucket, std::string prefix,
                  std::function<void(std::optional<std::vector<ObjectSummary>>)> done);
// The same of the bucket's root; the prefix is not sent.
void ListS3Object_Main(std::string bucket, std::string_view prefix,
                       std::function<void(std::optional<std::vector<ObjectSummary>>)> done);
void PutS3Object(std::string bucket, std::string key, std::string content, std::function<void(bool)> done = {});
// The content followed by a line break, again and again until a block holds 1,024 characters, and 66 such blocks.
std::string Make65KPayload(std::string_view content);
// Stores Make65KPayload of the content, which goes to a remote store in signed chunks.
void PutS3ObjectChunked(std::string bucket, std::string key, std::string_view content,
                        std::function<void(bool)> done = {});
// An address of the object good for two days, for whoever is handed it; nothing on the embedded cloud, whose files
// have none.
void PresignedUrl(std::string bucket, std::string key, std::function<void(std::optional<std::string>)> done = {});

}  // namespace puffmere::AwsRest
