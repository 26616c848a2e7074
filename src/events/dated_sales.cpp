/*
 * Runs a sale while the device's local time lies in one of the fixed windows.
 * CheckforSingleDaySale picks the window, fills the controller's fields and starts a timer
 * component on an object that outlives scene changes; its tick compares the end with the clock and
 * stops the sale. The purchase cap can stop a sale too, and then the next tick finds runnungSale
 * at None and removes the timer. Labels get their text through OfferTimerUpdateEvent.
 */
#include "events/dated_sales.h"

#include <array>

#include "core/game_controller.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/render/text.h"
#include "engine/scene/application.h"
#include "engine/storage/preferences.h"
#include "events/countdown.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/notifications.h"

namespace puffmere {
namespace {

constexpr std::string_view tickName = "CalculateTimer";

UnixTime localNow() { return toLocal(utcNow()); }
UnixTime at(std::string_view text) { return parseDateTime(text).value_or(0); }

struct Product {
    RunnungSale sale;
    int group;
    std::string_view sku;
};
using enum RunnungSale;
// In list order; the countdown sale's two coin packs are spelt as the stores carry them.
constexpr std::array products{
    Product{SingleDay, 1, "com.wendlow.puffmere.singledaynp1"},
    Product{SingleDay, 2, "com.wendlow.puffmere.singledaypcoin1"},
    Product{SingleDay, 3, "com.wendlow.puffmere.singledaypcoin2"},
    Product{SingleDay, 3, "com.wendlow.puffmere.singledayp1"},
    Product{SingleDay, 3, "com.wendlow.puffmere.singledayp2"},
    Product{BlackFriday, 1, "com.wendlow.puffmere.blackfridaynp1"},
    Product{BlackFriday, 2, "com.wendlow.puffmere.blackfridaypcoin1"},
    Product{BlackFriday, 3, "com.wendlow.puffmere.blackfridaypcoin2"},
    Product{BlackFriday, 3, "com.wendlow.puffmere.blackfridayp1"},
    Product{BlackFriday, 3, "com.wendlow.puffmere.blackfridayp2"},
    Product{CountDown, 1, "com.wendlow.puffmere.countdownnp1"},
    Product{CountDown, 2, "com.wendlow.puffmere.countdowpcoin1"},
    Product{CountDown, 3, "com.wendlow.puffmere.countdowpcoin2"},
    Product{CountDown, 3, "com.wendlow.puffmere.countdownp1"},
    Product{CountDown, 3, "com.wendlow.puffmere.countdownp2"},
};

struct Notice {
    RunnungSale sale;
    std::string_view before, textId, after, image;
};
constexpr std::array notices{
    Notice{CountDown, "🎅 ", "txtNotify_Christmas", " 🎄", "CountDown.jpg"},
    Notice{SingleDay, "👉 ", "txtNotify_SinglesDay", " 🎁", "SingleDay.jpg"},
    Notice{BlackFriday, "🔥 ", "txtNotify_BlackFriday", " 🤩", "BlackFriday.jpg"},
};

void showMapButton(bool shown) {
    if (const Ref<Object> map = Object::findActive("EpisodeScreen"))
        if (const Ref<Object> button = map->findDeep("rightColumn/btnSingleDaySale")) button->setActive(shown);
}

// The timer in use, empty between sales: CheckforSingleDaySale fills it and tick empties it.
Ref<SingleDaySale_TimerController>& timer() {
    static Ref<SingleDaySale_TimerController> held;
    return held;
}

}  // namespace

REGISTER_COMPONENT(SingleDaySale_TimerController);
REGISTER_COMPONENT(SingleDaySaleTimer);

std::string_view saleName(RunnungSale sale) {
    // Indexed by the enum's number, so the names must keep the enum's order; at() throws for a
    // number past the last. The names are also part of stored keys and popup paths, so changing
    // one loses the purchases counted under it.
    static constexpr std::array<std::string_view, 7> names{"None",     "BlackFriday", "CyberMonday", "Spring",
                                                           "Ultimate", "SingleDay",   "CountDown"};
    return names.at(static_cast<size_t>(sale));
}

// The end is exclusive: with an end of 09:59:59 the sale last runs at 09:59:58. If windows
// overlap, the first in the list wins. The pointer leads into the caller's vector and holds only
// until that changes.
const WindowSaleHandler* runningWindow(const std::vector<WindowSaleHandler>& windows, UnixTime localNow) {
    for (const WindowSaleHandler& window : windows)
        if (window.startDateSale <= localNow && localNow < window.endDateSale) return &window;
    return nullptr;
}

// The year is that of the window's start, so a purchase on 2 January 2021 in the window begun in
// December 2020 still counts under CountDown_InAppCount_2020.
std::string saleCountKey(RunnungSale sale, UnixTime windowStart) {
    return fmt::format("{}_InAppCount_{}", saleName(sale), dateOf(windowStart).year);
}

SingleDaySaleController::SingleDaySaleController() {
    lstAllSaleDetails = {
        {1, SingleDay, at("2020-11-05 16:00:00"), at("2020-11-13 09:59:59")},
        {2, BlackFriday, at("2020-11-19 20:00:00"), at("2020-12-04 09:59:59")},
        {3, CountDown, at("2020-12-17 20:00:00"), at("2021-01-04 09:59:59")},
    };
}

void SingleDaySaleController::CheckforSingleDaySale(bool /*isFromLevelComplete*/) {
    // A running sale is left alone, so repeated calls neither restart the timer nor raise the
    // event again.
    if (isSingleDaySaleAvailable || lstAllSaleDetails.empty() || profile().LastUnlockedLevel < firstLevel) return;
    const UnixTime now = localNow();
    // A window whose purchases are used up starts nothing, and no other is tried.
    if (const WindowSaleHandler* window = runningWindow(lstAllSaleDetails, now);
        window && IntPref{saleCountKey(window->saleName, window->startDateSale)}.get() < SaleMaxInAppCount) {
        runnungSale = window->saleName;
        OfferEndDateSale = window->endDateSale;
        OfferStartDate = window->startDateSale;
    }
    if (runnungSale == None) return;

    // Set before the first tick, because a label enabled until then reads it in onEnable.
    SingleDaySale_TimerController::OfferRemainingTime = double(OfferEndDateSale - now);
    if (!timer()) {
        Object& host = Object::create("SingleDaySale_TimerController");
        host.keepAcrossScenes();
        timer() = host.add<SingleDaySale_TimerController>();
    }
    timer()->StartTimer();
    isSingleDaySaleAvailable = true;
    doShowOnShopScreen = true;

    // Every sale's products, whichever runs: the screens test a purchase against the list and price it from the
    // catalogue themselves.
    listSaleInfo.clear();
    for (const Product& product : products)
        listSaleInfo.push_back({.ID = product.group, .sku = std::string(product.sku)});
    HighestInAppAmount = gameData().purchases.HighestInApp;
    showMapButton(true);
    // Raised last, so that listeners find the flags, dates and product list filled in.
    OnSingleDaySaleResponse.raise(true);
}

void SingleDaySaleController::ShowSingleDaySale(std::string_view, bool) {
    if (!isSingleDaySaleAvailable) return;
    touchGate().DisableTouchForDelay(1);
    controller().after(0, [] {
        SingleDaySaleController& sales = Instance();
        sales.doShowPopup = false;
        // The opening is deferred and the sale can stop in between; without the check for None the
        // popup's name would come out as None_SaleScreen.
        if (sales.runnungSale != None) windows().open("Prefabs/Popups/" + sales.getCurrentSaleScreenName());
    });
}

std::string SingleDaySaleController::getCurrentSaleScreenName() const {
    return fmt::format("{}{}", saleName(runnungSale), HighestInAppAmount > 0 ? "_SaleScreen_Multiple" : "_SaleScreen");
}

// The count is kept under the running window's key. The fifth purchase stops the sale, and
// CheckforSingleDaySale reads the same key and doesn't start it again in that window.
void SingleDaySaleController::UpdateInappCountAfterPurchase() {
    if (runnungSale == None) return;
    const IntPref count{saleCountKey(runnungSale, OfferStartDate)};
    count.set(count.get() + 1);
    if (count.get() >= SaleMaxInAppCount) StopSingleDaySale();
}

void SingleDaySaleController::StopSingleDaySale() {
    runnungSale = None;
    isSingleDaySaleAvailable = false;
    OnSingleDaySaleResponse.raise(false);
    showMapButton(false);
}

void SingleDaySaleController::setHightestInAppAmount(std::string_view basePrice) {
    const std::string_view text = trim(basePrice);
    if (text.empty()) return;
    // Unreadable text counts as 0, so it can't beat an amount of 0 or more; only a higher amount
    // is kept and stored.
    const double amount = parseDouble(text).value_or(0);
    if (amount <= HighestInAppAmount) return;
    HighestInAppAmount = amount;
    StringPref{"HighestInAppAmountValue"}.set(fmt::format("{}", amount));
}

std::string SingleDaySaleController::GetShopScreenInAppData(bool isMostGreater) const {
    // Group 3 has three products per sale and the first in list order is returned, the coin pack
    // ending in pcoin2; moving it below the others would change the shop's offer. With no sale
    // running nothing matches and the text is empty.
    for (const Product& product : products)
        if (product.sale == runnungSale && product.group == (isMostGreater ? 2 : 3)) return std::string(product.sku);
    return {};
}

void SingleDaySaleController::announceComingSales() const {
    // Clearing comes before the level check, so repeated pauses don't pile up reminders, and a
    // player below firstLevel keeps none.
    NotificationHelper_WSA::ClearAlNotifications();
    NotificationHelper_WSA::RemoveAllScheduledNotifications();
    if (profile().LastUnlockedLevel < firstLevel) return;
    const std::string title = GetLocaleString("txt_gamename");
    const UnixTime now = localNow();
    for (const WindowSaleHandler& window : lstAllSaleDetails) {
        if (window.startDateSale <= now) continue;
        const auto notice = std::ranges::find(notices, window.saleName, &Notice::sale);
        if (notice == notices.end()) continue;
        const std::string text =
            std::string(notice->before) + GetLocaleString(notice->textId) + std::string(notice->after);
        // The delay is in whole minutes from now, rounded down: a start 150 seconds away gives 2.
        NotificationHelper_WSA::SetNotification(title, text, "", std::string(notice->image),
                                                static_cast<int>((window.startDateSale - now) / secondsPerMinute));
    }
}

void SingleDaySale_TimerController::StartTimer() {
    // Without this a second start would leave two series of ticks under the same name.
    cancelCalls(tickName);
    every(0, 1, [this] { tick(); }, tickName, Clock::Real);
    listen(Application::pauseChanged, [](bool paused) {
        if (paused)
            SingleDaySaleController::Instance().announceComingSales();
        else {
            NotificationHelper_WSA::ClearAlNotifications();
            NotificationHelper_WSA::RemoveAllScheduledNotifications();
        }
    });
}

// The sale runs to its end on the wall clock, so neither a pause nor a clock moved on is missed.
void SingleDaySale_TimerController::tick() {
    SingleDaySaleController& sales = SingleDaySaleController::Instance();
    OfferRemainingTime = double(sales.OfferEndDateSale - localNow());
    // Sent before the end is checked, so when the time runs out the last text is all zeros.
    OfferTimerUpdateEvent.raise(countdownText(std::max(OfferRemainingTime, 0.0)));
    if (OfferRemainingTime > 0 && sales.runnungSale != None) return;
    OfferRemainingTime = 0;
    cancelCalls(tickName);
    // Already None when the purchase cap stopped the sale; stopping again would raise the event a
    // second time.
    if (sales.runnungSale != None) sales.StopSingleDaySale();
    // Emptied before the object goes, so that the next sale makes a new timer rather than starting
    // the one being destroyed.
    timer() = {};
    object().destroy();
}

void SingleDaySaleTimer::onCreate() {
    listenWhileLive(SingleDaySale_TimerController::OfferTimerUpdateEvent, [this](const std::string& text) {
        if (auto* label = object().tryGet<Text>()) label->setText(text);
    });
}

void SingleDaySaleTimer::onEnable() {
    // Fills the label at once; otherwise it would show its old text until the next tick.
    if (auto* label = object().tryGet<Text>())
        label->setText(countdownText(std::max(SingleDaySale_TimerController::OfferRemainingTime, 0.0)));
}

}  // namespace puffmere
