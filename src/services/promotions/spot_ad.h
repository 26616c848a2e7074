// A button that shows one of the studio's other games and opens the more-games screen: the template "Adverts/SpotAd".
#pragma once

#include "core/panel.h"

namespace puffmere {

class SpotAd_Static : public Panel {
public:
    // Shows another game than the last.
    void ChangeSpotAd();

private:
    void onCreate() override;
    void OnSpotAdClick();

    std::string currentDisplayedSpotAD;
};

}  // namespace puffmere
