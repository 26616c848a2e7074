// The look of one counted power's button on the toolbar.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class PowerButton final : public Component {
public:
    void showLocked(int unlockLevel);
    // An empty stock shows the way to more: the shop, or a video.
    void showStock(int stock, bool videoOffered);
    // Puts the video badge on, with a splash.
    void announceVideo();
    bool showsCount() const { return child("count").active(); }

    // The glow of the selected power.
    void startPowerBtnAnim() { child("backLite").show(); }
    void endPowerBtnAnim() { child("backLite").hide(); }
    // Two ways of catching the player's eye: a shine, and a jump among sparkles.
    void setShining(bool on) { child("power_highlight").setActive(on); }
    void setIndicated(bool on);

    Object& icon() const { return child("powerImg"); }
    Object& badge() const { return child("countBg"); }
};

}  // namespace puffmere
