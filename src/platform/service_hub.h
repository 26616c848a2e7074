// The common ground of analytics, remote settings and push messages, which must be there before any of them starts.
#pragma once

#include <functional>

namespace puffmere {

enum class DependencyStatus { Available, UnavailableOther };

class ServiceHub {
public:
    virtual ~ServiceHub() = default;

    virtual void checkDependencies(std::function<void(DependencyStatus)> done) = 0;
};

ServiceHub& serviceHub();

}  // namespace puffmere
