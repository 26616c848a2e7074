// The spinner that covers the screen, and closes the touch gate, while the game waits for the store or the cloud.
#pragma once

namespace puffmere {

// It goes by itself 15 s after it was first shown, unless hidden sooner.
void EnableCommonLoading();
// Also opens the gate.
void DisableCommonLoading();
// For a login into a known account: shown until that account's levels have come to the device, or its time-out.
void EnableCommonLoadingUntilLevels();
// The levels have come: hides the cover if that showing of it is still up, and no other that came after it.
void levelsHaveCome();
bool isCommonLoadingShown();

}  // namespace puffmere
