// The backends that the cloud's semantics are proved on: the embedded one, and the remote client against
// independent servers that the test starts on loopback ports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cloud_fixture.h"

namespace puffmere {

class Http;
class RemoteObjectStore;

class CloudBackend {
public:
    CloudBackend(TableStore& tables, ObjectStore& objects) : calls(tables, objects) {}
    virtual ~CloudBackend() = default;

    CloudCalls calls;

    // The remote backend's signed storage client and its web requests, for what only the network has (presigned
    // addresses, a client with other keys); nothing for the embedded one.
    virtual RemoteObjectStore* remoteObjects() { return nullptr; }
    virtual Http* web() { return nullptr; }
    virtual std::string storageUrl() const { return {}; }
};

std::vector<std::string> cloudBackendNames();
// Nothing when that backend cannot run on this machine.
std::unique_ptr<CloudBackend> openCloudBackend(const std::string& name);

}  // namespace puffmere
