// Tells the player what became of their saved data when something went wrong with it: that a damaged file was put back
// from its copy, or lost with it (and what of it came back from the cloud), that progress cannot be kept because the
// data folder takes nothing more, that the cloud stopped because its folder cannot be used, and that the cloud on this
// computer was damaged and made anew. Each once in a run, in the common message, as soon as no level is being played.
#pragma once

namespace puffmere {

class GameController;

// For the controller, which lives for the whole run, while it is made.
void watchSavedData(GameController& host);

// For the profile sync: the balance that a saved game lost with its copy took with it is the cloud's again, so the
// notice names the coins as given back from there.
void coinsCameBackFromCloud();

}  // namespace puffmere
