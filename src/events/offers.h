// The personal offer and the starter offer: what they sell, the phase each one is in, and the events that tell the
// map, the shop and the result screens. The cloud decides the personal offer (events/personal_offer.h); the starter
// offer decides itself from what the player has bought and how far they have come.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/preference_keys.h"
#include "engine/core/event.h"
#include "engine/core/run_state.h"
#include "engine/storage/preferences.h"
#include "events/dated_sales.h"
#include "events/offer_timeline.h"
#include "prelude/prelude.h"

namespace puffmere {

struct OfferReward {
    // "coins", or "power-" and a power's number; "power-20" is hours of infinite lives.
    std::string type;
    int value = 0;
};

// One product of the personal offer as its row describes it: the catalogue takes it over for the time of the offer.
struct OfferProduct {
    std::string sku;
    bool isBundle = false;
    // Its own coins, shown and granted.
    int coins = 0;
    // Its own discount, in percent, which its tag and its old price both show.
    int discount = 0;
    std::vector<OfferReward> rewards;
};

// Banner pictures that may replace the offer screens' own, grouped by type ("Coin", "Bundle").
struct OfferBanner {
    std::string OfferType;
    // The pictures' sprites, in the folder's order.
    std::vector<std::string> ImageList;
};

// A banner picture of the device's files, whole and readable.
struct BannerPicture {
    std::string name;
    std::filesystem::path file;
};

// Where the offer's banners are kept in the cloud's storage: every picture under the folder of the bucket. The
// shipped game downloads none; the driver's `offer banners` does.
inline constexpr std::string_view offerBannerBucket = "pf-offer-banners";
inline constexpr std::string_view offerBannerFolder = "OfferBanners";

class TimerController;

class OfferController {
public:
    static OfferController& Instance() {
        static engine::PerRun<OfferController> instance;
        return *instance;
    }

    static inline engine::Event<> OnOfferStarted, OnOfferCompleted;
    // The countdown comes before the offer.
    static inline engine::Event<> OnOfferCountDownStarted, OnOfferCountDownCompleted;
    // The offer's products are new: the catalogue takes them over.
    static inline engine::Event<> OnOfferProductsChanged;

    bool isOfferAvailable = false;
    bool isOfferCountDownStarted = false;
    bool OfferCountdownCompleted = false;
    // The map opens the offer's popup by itself at most this often in a run.
    int MaxOfferPopupShowCount = 2;
    int CurrentOfferShowCount = 0;
    // The last purchase allowed ends the offer.
    int MaxOfferPurchaseCount = 5;
    int CurrentPurchaseCount = 0;

    // The row of the offer's totals over all players; empty until the offer's content has been read.
    std::string OfferDynamoDBName;
    // "Both": the screen shows one of two products at random.
    std::string OfferPurchaseType;
    std::string OfferTitle;
    std::vector<std::string> OfferInAppSkus;
    int OfferDiscount = 0;
    int CoinsOfferDiscount = 0;
    // The screen shows the coin pack rather than the bundle.
    bool isCoinSku = false;
    // When the countdown ends and the offer begins.
    std::string OfferStartDate;
    float OfferHours = 0;
    std::vector<OfferProduct> products;

    std::vector<OfferBanner> bannerSpriteList;
    // Which banner of each type the screens show, from 1.
    std::map<std::string, int, std::less<>> ImageToDisplay;
    bool IsOfferBannerDownloaded = false;
    bool isFirebaseDataDownloaded = false;

    OfferController();

    // The phases, which the cloud starts and the timer ends.
    void countDown(double seconds) { timeline_.countDown(seconds, OfferHours * secondsPerHour); }
    void runOffer(double seconds) { timeline_.runOffer(seconds); }
    // Ends the phase that runs: after a countdown its offer follows, after an offer nothing.
    void ResetOfferData() { timeline_.end(); }
    OfferPhase phase() const { return timeline_.phase(); }
    double remainingTime() const { return timeline_.remaining(); }
    // The timer's tick.
    void update() { timeline_.update(); }

    void CallOfferStartedEvent();
    void CallOfferCompletedEvent();
    void CallOfferCountDownStartedEvent();
    void CallOfferCountDownCompletedEvent();

    // After a purchase of one of the offer's products; the last one allowed ends the offer.
    void UpdateOfferPurchaseCount();
    // The title in English, or the general one in any other language.
    std::string GetOfferTitle() const;
    const std::string& GetOfferDynamoDbName() const { return OfferDynamoDBName; }
    const std::string& GetOfferType() const { return OfferPurchaseType; }
    void ResetPopupShowCount() { CurrentOfferShowCount = 0; }
    void UpdatePopupShowCount() { ++CurrentOfferShowCount; }
    const OfferProduct* product(std::string_view sku) const;

    // The reminder that the offer is about to begin, while its countdown runs.
    void SetOfferNotification(double secondsLeft) const;

    // The banner pictures of a folder in the device's files, grouped by the word in their names ("Coin", "Bundle");
    // the screens may show them a second later.
    void LoadOfferBannerSprites(std::string_view folder);
    bool CheckIfBannerExists(std::string_view fileName) const;
    // Keeps a picture in the banner folder; false for a name that would lead out of it, bytes that are no whole PNG
    // or JPEG, or a file that cannot be written.
    bool SaveBannerToPath(std::string_view bytes, std::string_view fileName) const;
    // The banner folder's picture of that name; nothing when it is missing, cut short or garbled.
    std::optional<BannerPicture> LoadTextureFromFile(std::string_view fileName) const;
    // A sprite of the whole picture, named like it; empty when it cannot be made.
    std::string CreateBannerSprite(const BannerPicture& picture) const;
    void GetOfferbannerInfoFromFirebase();
    void SetIsOfferBannerDownloaded();

private:
    void hear(OfferStep step);

    OfferTimeline timeline_;
    Ref<TimerController> timer_;
    Tracked tracker_;
};

// Downloads every banner of the cloud's storage into the banner folder, then loads the folder. Answers how many were
// kept; a picture that does not come, or is no picture, is left out.
void DownloadOfferBanners(std::function<void(int kept)> done = {});

// Ticks the running phase once a second and tells the labels the time left.
class TimerController : public Component {
public:
    static inline engine::Event<const std::string&> OfferTimerUpdateEvent;

    void StartTimer();

private:
    void onPause(bool paused);
    void onQuit();
    void CalculateTimer();
};

// Shows the running phase's time left on the text of its object.
class OfferTimer : public Component {
    void onCreate() override;
    void onEnable() override;
};

class StartupOfferController {
public:
    static StartupOfferController& Instance() {
        static engine::PerRun<StartupOfferController> instance;
        return *instance;
    }

    static inline const engine::IntPref& StartupOfferShowCount = prefs::StartupOfferShowCount;
    // The player is offered the starter pack from this level on.
    static constexpr int firstLevel = 10;

    bool isStartupOfferAvailable = false;
    bool doShowOnEpisodeScreen = false;
    bool doShowOnShopScreen = false;
    // The player has just left a level's result, so the map may show it.
    bool doShowPopup = false;

    // Whether the player still qualifies, and where the pack may show: the shop every session, the map in even ones.
    void CheckforStartupOffer();
    // After a moment, unless another popup than the shop is on top by then.
    void ShowStartupOffer(bool fromMap);
    static int GetOfferShowCount() { return StartupOfferShowCount.get(); }
};

}  // namespace puffmere
