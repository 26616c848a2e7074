// Where the back key leads: to the top popup, or with none open, out of the current screen.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Raised for a back key that found the gate open, before it is routed.
inline Event<> OnDeviceBackPressed;

// A press on a closed gate is dropped.
void onBackKey();
// A level that was left running is paused.
void onReturnFromBackground();

// Goes back as the key does, whatever the gate says; a screen's close button calls it. A popup calls its own close().
void OnCloseButtonPressed();
// Ends the level and goes back to the screen beneath.
void leaveLevel();

// Popups always let the back key through to their own handling.
inline bool isBackenableForWindows() { return true; }
// For a template's tween that ends its object's life.
inline void OnTransitionComplete(Ref<Object> object) {
    if (object) object->destroy();
}

// The pause popup, without the level's own conditions.
void PauseGamePlay();
void ResumeGamePlay();

}  // namespace puffmere
