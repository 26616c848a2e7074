// Signing in, as the title and the settings both offer it.
#pragma once

#include "social/facebook_helper.h"

namespace puffmere {

// The answer comes through FacebookHelper::OnFBLoginResponse.
void OnFBLogin();
void openSaveYourProgress();

}  // namespace puffmere
