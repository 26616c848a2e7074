// The small cloud in the corner: syncing, then done for 2 s, or failed when no answer came within 15 s.
#pragma once

namespace puffmere {

// Shows the syncing cloud unless the loading cover is up, and fails it in 15 s unless it is answered first.
void EnableWifiIcon();
void DisableWifiIcon();
void EnableWifiSuccess();
void DisableWifiSuccess();
void EnableWifiUnsuccess();
void DisableWifiUnsuccess();

// Which cloud shows: "sync", "success", "failure" or "" when none does.
const char* shownSyncIcon();

}  // namespace puffmere
