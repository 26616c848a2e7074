// The spinner that covers the screen, and closes the touch gate, while the game waits for the store or the cloud.
#pragma once

namespace puffmere {

// It goes by itself after 15 s.
void EnableCommonLoading();
// Also opens the gate.
void DisableCommonLoading();

}  // namespace puffmere
