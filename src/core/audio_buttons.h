// The sound and music buttons that the settings and the pause popup share.
#pragma once

namespace puffmere {

class Panel;

// Wires a panel's "btn-sound" and "btn-music"; each shows its child "img-disable" while its switch is off.
void wireAudioButtons(Panel& panel);
// Brings those marks up to date.
void UpdateAudioStatus(const Panel& panel);

}  // namespace puffmere
