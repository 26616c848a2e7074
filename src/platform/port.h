// Where the game meets something outside itself. Each such service has
//   name.h        an interface, and a function that returns the one in use: `Device& device();`
//   local_name.h  a stand-in that needs nothing outside the process, and `using NamePort = Port<Name, LocalName>;`
// The stand-in serves until a program installs the real thing. Tests and the driver steer it through `local()`.
#pragma once

#include <memory>

#include "engine/core/run_state.h"

namespace puffmere {

template <class Service, class Local>
class Port {
public:
    static Service& get() { return installed_ ? *installed_ : local(); }

    static Local& local() {
        static engine::PerRun<Local> standIn(engine::Reach::Process);
        return *standIn;
    }

    // Null goes back to the stand-in.
    static void install(std::unique_ptr<Service> service) {
        // Named here, since a member of a template that nothing names is never made.
        static_cast<void>(startsOver_);
        installed_ = std::move(service);
    }

private:
    static inline std::unique_ptr<Service> installed_;
    static inline const engine::StartsOver startsOver_{[] { installed_.reset(); }, engine::Reach::Process};
};

}  // namespace puffmere
