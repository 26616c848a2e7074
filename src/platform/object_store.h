// The cloud's buckets of files: listings by prefix, page by page, downloads, and uploads for tests and the driver.
// Every answer comes in a later frame on the main thread, in any order; a failure is a result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud_answer.h"
#include "platform/cloud_error.h"

namespace puffmere {

struct ListObjectsRequest {
    std::string bucket;
    std::string prefix = {};
    // From the previous page's result.
    std::optional<std::string> continuationToken = {};
    // At most 1,000.
    int maxKeys = 1000;
};

struct ObjectSummary {
    std::string key;
    std::int64_t size = 0;
};

struct ListObjectsResult {
    CloudError error;
    // In the order of their keys' bytes.
    std::vector<ObjectSummary> objects = {};
    // Present when there are more.
    std::optional<std::string> nextContinuationToken = {};
    bool ok() const { return !error; }
};

struct GetObjectResult {
    CloudError error;
    std::string bytes = {};
    bool ok() const { return !error; }
};

struct PutObjectResult {
    CloudError error;
    bool ok() const { return !error; }
};

class ObjectStore {
public:
    virtual ~ObjectStore() = default;

    virtual void createBucket(std::string bucket, Reply<PutObjectResult> done) = 0;
    virtual void listObjects(ListObjectsRequest request, Reply<ListObjectsResult> done) = 0;
    virtual void getObject(std::string bucket, std::string key, Reply<GetObjectResult> done) = 0;
    virtual void putObject(std::string bucket, std::string key, std::string bytes, Reply<PutObjectResult> done) = 0;

    Answer<PutObjectResult> createBucket(std::string bucket) {
        return ask<PutObjectResult>(*this, &ObjectStore::createBucket, bucket);
    }
    Answer<ListObjectsResult> listObjects(ListObjectsRequest request) {
        return ask<ListObjectsResult>(*this, &ObjectStore::listObjects, request);
    }
    Answer<GetObjectResult> getObject(std::string bucket, std::string key) {
        return ask<GetObjectResult>(*this, &ObjectStore::getObject, bucket, key);
    }
    Answer<PutObjectResult> putObject(std::string bucket, std::string key, std::string bytes) {
        return ask<PutObjectResult>(*this, &ObjectStore::putObject, bucket, key, bytes);
    }
};

// Declares, in a store's public part, its answer to every request above, with the awaitable forms brought back.
#define OBJECT_STORE_OVERRIDES                                                                                 \
    using ObjectStore::createBucket, ObjectStore::getObject, ObjectStore::listObjects, ObjectStore::putObject; \
    void createBucket(std::string bucket, Reply<PutObjectResult> done) override;                               \
    void listObjects(ListObjectsRequest request, Reply<ListObjectsResult> done) override;                      \
    void getObject(std::string bucket, std::string key, Reply<GetObjectResult> done) override;                 \
    void putObject(std::string bucket, std::string key, std::string bytes, Reply<PutObjectResult> done) override

ObjectStore& objectStore();

}  // namespace puffmere
