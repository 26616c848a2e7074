// The backends that the cloud's semantics are proved on: the embedded one, and the remote client against
// independent servers that the test starts on loopback ports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cloud_fixture.h"

namespace puffmere {

class CloudBackend {
public:
    CloudBackend(TableStore& tables, ObjectStore& objects) : calls(tables, objects) {}
    virtual ~CloudBackend() = default;

    CloudCalls calls;
};

std::vector<std::string> cloudBackendNames();
// Nothing when that backend cannot run on this machine.
std::unique_ptr<CloudBackend> openCloudBackend(const std::string& name);

}  // namespace puffmere
