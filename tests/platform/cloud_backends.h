// The backends that the cloud's semantics are proved on: the embedded one, and the remote client against
// independent servers that the test starts on loopback ports.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "platform/cloud_fixture.h"

namespace puffmere {

class Http;
class RemoteObjectStore;

class CloudBackend {
public:
    CloudBackend(TableStore& tables, ObjectStore& objects) : calls(tables, objects), tables_(tables) {}
    virtual ~CloudBackend() = default;

    CloudCalls calls;

    // The remote backend's signed storage client and its web requests, for what only the network has (presigned
    // addresses, a client with other keys); nothing for the embedded one.
    virtual RemoteObjectStore* remoteObjects() { return nullptr; }
    virtual Http* web() { return nullptr; }
    virtual std::string storageUrl() const { return {}; }
    TableStore& tables() { return tables_; }

private:
    TableStore& tables_;
};

class TestServer;

// The independent table and storage servers, started on loopback ports; they stop when this goes.
struct CloudServers {
    // The storage server's buckets, which go once it has stopped.
    std::unique_ptr<engine::TemporaryFolder> buckets;
    std::unique_ptr<TestServer> tables, storage;
    CloudServers();
    CloudServers(CloudServers&&) noexcept;
    ~CloudServers();
};
// The servers' folder; empty when they are not installed here. ./check installs them and says that they are required,
// and then their absence is the test's failure rather than a reason to skip it.
std::filesystem::path installedCloudServers();
// Nothing when they are not installed here, as above.
std::optional<CloudServers> startCloudServers();

// The game's cloud over the signed client, against these servers, in place of the embedded one, for as long as this
// lives.
class RemoteCloudInUse {
public:
    explicit RemoteCloudInUse(const CloudServers& servers);
    RemoteCloudInUse(const RemoteCloudInUse&) = delete;
    RemoteCloudInUse& operator=(const RemoteCloudInUse&) = delete;
    ~RemoteCloudInUse();
};

std::vector<std::string> cloudBackendNames();
// Nothing when that backend cannot run on this machine.
std::unique_ptr<CloudBackend> openCloudBackend(const std::string& name);

}  // namespace puffmere
