// A hub that is there unless it is told to fail. It needs no network.
#pragma once

#include "platform/port.h"
#include "platform/service_hub.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalServiceHub : public ServiceHub, public StandIn {
public:
    void checkDependencies(std::function<void(DependencyStatus)> done) override;
};

using ServiceHubPort = Port<ServiceHub, LocalServiceHub>;

}  // namespace puffmere
