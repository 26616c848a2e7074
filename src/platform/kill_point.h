// Where a test may stop the program dead, as a power cut or the system would: with PUFFMERE_KILL_AT holding a point's
// name, the process kills itself there with SIGKILL, so that nothing after it runs, not even a write that was due. What
// was handed to the writer before it is on the disk by then, as part of the step that the point follows, and so is
// what the embedded cloud and the local social service were asked to keep, whatever the machine's speed.
#pragma once

#include <cstdint>
#include <string_view>

namespace puffmere {

void killPoint(std::string_view name);

// Kills the process in the same way once its `frame`th frame has ended, before anything of the next one runs: a
// moment counted in frames, which is the same moment on a fast machine and on a busy one. For frames that keep no
// display's pace (the driver's), which are the ones that can be counted so.
void killAfterFrame(std::int64_t frame);

}  // namespace puffmere
