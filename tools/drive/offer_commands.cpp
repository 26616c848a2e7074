// Steering the live offers and sales: choosing or starting a personal offer, reading its state, and the switch of
// the seasonal special mode, which the shipped game never sets.
#include <chrono>

#include "core/level_track.h"
#include "drive/commands.h"
#include "engine/scene/application.h"
#include "events/dated_sales.h"
#include "events/offers.h"
#include "events/personal_offer.h"
#include "events/theme_sale.h"

namespace puffmere::driver {
namespace {

Json banners(const OfferController& offer) {
    Json shown = Json::object();
    for (const OfferBanner& banner : offer.bannerSpriteList) shown[banner.OfferType] = banner.ImageList;
    return shown;
}

Json offerState() {
    const OfferController& offer = OfferController::Instance();
    const PersonalOfferCloud& cloud = PersonalOfferCloud::Instance();
    return {{"offerId", cloud.UserOfferId},
            {"day", cloud.DateForOfferTableRangeKey},
            {"countdown", offer.isOfferCountDownStarted},
            {"available", offer.isOfferAvailable},
            {"remaining", offer.remainingTime()},
            {"purchases", offer.CurrentPurchaseCount},
            {"title", offer.OfferTitle},
            {"products", offer.OfferInAppSkus},
            {"banners", banners(offer)}};
}

void offer(const Arguments& arguments, Json& answer) {
    const std::string verb = arguments.word(0);
    if (verb == "choose") {
        std::vector<float> prices;
        for (size_t at = 1; at < arguments.count(); ++at) prices.push_back(arguments.number(at));
        if (prices.empty()) fail("offer choose takes the prices of the purchases, newest first");
        PersonalOfferCloud::Instance().CheckForOffer(prices);
    } else if (verb == "start") {
        PersonalOfferCloud::Instance().SetUserOfferId(arguments.integer(1));
    } else if (verb == "banners") {
        // Every banner in the cloud's storage, downloaded, kept and loaded as the screens would show them.
        std::optional<int> kept;
        DownloadOfferBanners([&kept](int count) { kept = count; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!kept) {
            if (std::chrono::steady_clock::now() > deadline) fail("the banners did not come within a minute");
            Application::step();
        }
        // The screens take them a second later.
        const double shownAt = Time::now(Clock::Real) + 1.1;
        while (Time::now(Clock::Real) < shownAt) Application::step();
        answer["kept"] = *kept;
    } else if (verb == "startup") {
        answer["startup"] = StartupOfferController::Instance().isStartupOfferAvailable;
    } else if (verb != "state") {
        fail("offer knows choose, start, banners, startup and state, not {}", verb);
    }
    answer["offer"] = offerState();
}

void special(const Arguments& arguments, Json& answer) {
    const std::string state = arguments.word(0);
    if (state != "on" && state != "off") fail("special takes on or off");
    levelWorld().IsSpecialModeEnabled = state == "on";
    // As the first screen does at a start in the special mode: the theme sale's three days begin.
    if (levelWorld().IsSpecialModeEnabled) startThemeSaleTimer();
    answer["special"] = levelWorld().IsSpecialModeEnabled;
}

// Starts the dated sale whose window runs, on the wall clock set to that local moment when one is given.
void sale(const Arguments& arguments, Json& answer) {
    if (arguments.word(0) != "dated") fail("sale knows dated");
    if (arguments.count() > 1) {
        const std::optional<UnixTime> local = parseDateTime(arguments.rest(1));
        if (!local) fail("sale dated takes a moment such as 2020-11-06 12:00:00");
        const UnixTime offset = toLocal(0);
        Time::setWall(static_cast<double>(*local - offset));
    }
    SingleDaySaleController& sales = SingleDaySaleController::Instance();
    sales.CheckforSingleDaySale();
    answer["sale"] = saleName(sales.runnungSale);
    answer["screen"] = sales.getCurrentSaleScreenName();
    answer["remaining"] = SingleDaySale_TimerController::OfferRemainingTime;
}

const Commands commands{
    {"offer", offer},
    {"sale", sale},
    {"special", special},
};

}  // namespace
}  // namespace puffmere::driver
