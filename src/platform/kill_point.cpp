#include "platform/kill_point.h"

#include <csignal>
#include <cstdlib>

namespace puffmere {

void killPoint(std::string_view name) {
    static const char* const wanted = std::getenv("PUFFMERE_KILL_AT");
    if (wanted && name == wanted) std::raise(SIGKILL);
}

}  // namespace puffmere
