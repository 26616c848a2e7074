// The menu that slides up from the map's gear: home, settings, language, help, music and sound.
#pragma once

#include "map/map_part.h"

namespace puffmere {

class SlidePanel : public MapPart {
public:
    bool isSlidePanelOpen() const { return open_; }
    // Opens or closes it.
    void OnSliderTap();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    // An entry that closes the panel after `closeDelay`, and acts after `delay`.
    void wireEntry(std::string_view button, float closeDelay, float delay, Callback action);
    void slide(bool open, float time);

    bool open_ = false;
};

}  // namespace puffmere
