// The start of the outside services on the launch in which the player consents. On later launches each starts itself.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// The store, analytics and the social login have been started; adverts follow.
inline Event<> OnServicesStarted;

// Starts nothing without consent.
void InitAllThirdPartyPluginsAfterGDPRComply();

// Asks for the advertising id as soon as the player's type is known.
void MainMenuDataLoadAsync();

}  // namespace puffmere
