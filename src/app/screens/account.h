// Signing in, as the title and the settings both offer it.
#pragma once

#include "engine/storage/preferences.h"

namespace puffmere {

// 1 once the player has logged in for the first time, and had the reward for it.
inline const engine::IntPref FBFirstLogin{"FBFirstLogin"};

// The answer comes through FacebookHelper::OnFBLoginResponse.
void OnFBLogin();
void openSaveYourProgress();

}  // namespace puffmere
