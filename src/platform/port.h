// Where the game meets something outside itself. Each such service has
//   name.h        an interface, and a function that returns the one in use: `Device& device();`
//   local_name.h  a stand-in that needs nothing outside the process, and `using NamePort = Port<Name, LocalName>;`
// The stand-in serves until a program installs the real thing. Tests and the driver steer it through `local()`.
#pragma once

#include <memory>

namespace puffmere {

template <class Service, class Local>
class Port {
public:
    static Service& get() { return installed_ ? *installed_ : local(); }

    static Local& local() {
        static Local standIn;
        return standIn;
    }

    // Null goes back to the stand-in.
    static void install(std::unique_ptr<Service> service) { installed_ = std::move(service); }

private:
    static inline std::unique_ptr<Service> installed_;
};

}  // namespace puffmere
