// Where a test may stop the program dead, as a power cut or the system would: with PUFFMERE_KILL_AT holding a point's
// name, the process kills itself there with SIGKILL, so that nothing after it runs, not even a write that was due. What
// was handed to the writer before it is on the disk by then, as part of the step that the point follows.
#pragma once

#include <string_view>

namespace puffmere {

void killPoint(std::string_view name);

}  // namespace puffmere
