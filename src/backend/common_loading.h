// The spinner that covers the screen, and closes the touch gate, while the game waits for the store or the cloud.
#pragma once

namespace puffmere {

// It goes by itself 15 s after it was first shown, unless hidden sooner.
void EnableCommonLoading();
// Also opens the gate.
void DisableCommonLoading();
bool isCommonLoadingShown();

}  // namespace puffmere
