/*
 * Reports whether the services are available, as `failing` stood when the check was asked, not
 * when the answer comes.
 */
#include "platform/local_service_hub.h"

namespace puffmere {

ServiceHub& serviceHub() { return ServiceHubPort::get(); }

void LocalServiceHub::checkDependencies(std::function<void(DependencyStatus)> done) {
    const auto status = failing ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
    answer([done = std::move(done), status](bool) { done(status); });
}

}  // namespace puffmere
