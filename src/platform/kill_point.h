// Where a test may stop the program dead, as a power cut or the system would: with PUFFMERE_KILL_AT holding a point's
// name, the process kills itself there with SIGKILL, so that nothing after it runs, not even a write that was due.
#pragma once

#include <string_view>

namespace puffmere {

void killPoint(std::string_view name);

}  // namespace puffmere
