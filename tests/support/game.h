// The whole game, booted for a test.
#pragma once

#include "support/drive.h"

namespace puffmere {

enum class Consent { Given, NotAsked };

// Runs until the title, or the consent popup over it, takes touches.
void bootGame(Consent consent = Consent::Given);
// The same, on a cloud of its own beside the test's data folder: no player type and no id yet.
void bootOnAFreshCloud(Consent consent = Consent::Given);

// Ends the running events that the shipped cloud seeds (both leagues, the level and trophy tournaments and the gift
// event), as an operator would, for a test of something that their popups and buttons would cover. The level sync
// then finds none to start.
void endShippedEvents();

// Runs until the touch gate is open, no loading overlay is up and the top popup has arrived.
void waitForTouch();
// Waits for that, taps the button for real, and waits again, by when its action has run.
void tapButton(std::string_view nameOrPath);
void pressBack();

// What the active text of that name or path says.
std::string textOf(std::string_view nameOrPath);

}  // namespace puffmere
