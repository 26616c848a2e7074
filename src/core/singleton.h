// The base of the long-lived managers: one instance, made on demand or placed in a scene, kept across scenes.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Without its namespaces.
std::string shortTypeName(const std::type_info& type);

template <class T>
class Singleton : public Component {
public:
    static T& Instance() {
        if (!instance_) {
            Object& host = Object::create(GetComponentName());
            host.keepAcrossScenes();
            host.add<T>();
        }
        return static_cast<T&>(*instance_);
    }
    static bool exists() { return bool(instance_); }
    static std::string GetComponentName() { return shortTypeName(typeid(T)); }

protected:
    void onCreate() override { settleIn(); }

    // A manager with a creation step of its own begins it with this, and stops if it turns out to be a second copy.
    bool settleIn() {
        object().name = GetComponentName();
        if (instance_.get() != this) {
            object().destroy();
            return false;
        }
        object().keepAcrossScenes();
        return true;
    }

private:
    // Only T itself is the manager, so only it may make one. Claimed this early, a placed manager is found by creation
    // steps that run before its own.
    Singleton() {
        if (!instance_) instance_ = this;
    }
    friend T;

    static inline Ref<Singleton> instance_;
};

}  // namespace puffmere
