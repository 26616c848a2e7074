// The dated sales: three store sales on fixed days of the calendar, read on the device's own wall clock, each with a
// cap on purchases per sale and year. Nothing in the game starts one: the check is built whole and reached by the
// driver's switch and by tests.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"
#include "engine/core/run_state.h"
#include "prelude/prelude.h"

namespace puffmere {

enum class RunnungSale {
    None = 0,
    BlackFriday = 1,
    CyberMonday = 2,
    Spring = 3,
    Ultimate = 4,
    SingleDay = 5,
    CountDown = 6
};
std::string_view saleName(RunnungSale sale);

// One window of a sale, from its first moment to the moment it ends (not included), as a wall clock shows them.
struct WindowSaleHandler {
    int id = 0;
    RunnungSale saleName = RunnungSale::None;
    UnixTime startDateSale = 0;
    UnixTime endDateSale = 0;
};

// One product of the dated sales, as the catalogue has it.
struct SingleDaySaleInfo {
    int ID = 0;
    std::string sku;
    std::string price;
    float baseprice = 0;
    int discount = 0;
    std::string actualprice;
};

// The window running at that wall-clock moment, if any.
const WindowSaleHandler* runningWindow(const std::vector<WindowSaleHandler>& windows, UnixTime localNow);
// The purchase count's key of a sale in the year its window began.
std::string saleCountKey(RunnungSale sale, UnixTime windowStart);

class SingleDaySaleController {
public:
    static SingleDaySaleController& Instance() {
        static engine::PerRun<SingleDaySaleController> instance;
        return *instance;
    }

    // With true when a sale becomes available, with false when it stops.
    static inline Event<bool> OnSingleDaySaleResponse;
    static inline bool isSingleDaySaleAvailable = false;
    // The shop may still open the sale once.
    static inline bool doShowOnShopScreen = false;
    // Purchases allowed per sale and year.
    static constexpr int SaleMaxInAppCount = 5;
    // From this level on.
    static constexpr int firstLevel = 5;

    bool doShowFromLevelFail = false;
    bool doShowFromLevelComplete = false;
    bool doShowPopup = false;
    bool isMultipleSale = false;
    std::vector<SingleDaySaleInfo> listSaleInfo;
    std::vector<WindowSaleHandler> lstAllSaleDetails;
    double HighestInAppAmount = 0;
    UnixTime OfferEndDateSale = 0;
    UnixTime OfferStartDate = 0;
    RunnungSale runnungSale = RunnungSale::None;

    SingleDaySaleController();

    // Starts the sale whose window runs now, unless its purchases are used up.
    void CheckforSingleDaySale(bool isFromLevelComplete = false);
    static void ShowSingleDaySale(std::string_view fromScreen, bool isFromEpisode);
    // The running sale's popup: one product for a player who never paid, four for one who did.
    std::string getCurrentSaleScreenName() const;
    void UpdateInappCountAfterPurchase();
    void StopSingleDaySale();
    void setHightestInAppAmount(std::string_view basePrice);
    // The running sale's coin pack for the shop.
    std::string GetShopScreenInAppData(bool isMostGreater) const;
    // Reminders of the sales still to come, at a pause.
    void announceComingSales() const;
};

// Counts the running sale down once a second and ends it.
class SingleDaySale_TimerController : public Component {
public:
    static inline Event<const std::string&> OfferTimerUpdateEvent;
    static inline double OfferRemainingTime = 0;

    void StartTimer();

private:
    void tick();
};

// Shows the running sale's time left on the text of its object.
class SingleDaySaleTimer : public Component {
    void onCreate() override;
    void onEnable() override;
};

inline const engine::StartsOver singleDaySaleStartsOver{[] {
    SingleDaySaleController::isSingleDaySaleAvailable = false;
    SingleDaySaleController::doShowOnShopScreen = false;
    SingleDaySale_TimerController::OfferRemainingTime = 0;
}};

}  // namespace puffmere
