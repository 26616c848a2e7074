// The player's social login.
#pragma once

#include <string>

namespace puffmere {

class FacebookHelper {
public:
    static FacebookHelper& Instance() {
        static FacebookHelper instance;
        return instance;
    }

    std::string MeName;

    bool isUserLoggedIn() const { return false; }  // PENDING(social)
};

}  // namespace puffmere
