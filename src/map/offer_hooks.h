// Offers, sales and the update prompt, as they reach the player on the map.
#pragma once

#include "map/map_part.h"

namespace puffmere {

class OfferHooks : public MapPart {
public:
    // One of the two seasonal sale popups, unless another popup is open.
    void displaySale();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void SetAndEnableOfferButton();
    void DisplayOfferPopup();
    void OnOfferClick();
    void OnOfferClickEvent();
    void OnSaleClick();
};

}  // namespace puffmere
