#include "events/offers.h"

#include <filesystem>

#include "app/core/game_controller.h"
#include "app/core/profile.h"
#include "app/core/touch_gate.h"
#include "app/core/window_stack.h"
#include "backend/session_manager.h"
#include "editor/game_editor.h"
#include "engine/core/paths.h"
#include "engine/render/text.h"
#include "engine/scene/application.h"
#include "events/countdown.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"
#include "services/notifications.h"

namespace puffmere {
namespace {

constexpr std::string_view tick = "CalculateTimer";
// A reminder this close to the start would come too late to matter.
constexpr double shortestReminder = 15;
// Nor is one scheduled by a game that has only just started.
constexpr double reminderAfterStart = 10;

std::filesystem::path bannerFolder() { return engine::dataFolder() / "OfferBanners"; }

}  // namespace

REGISTER_COMPONENT(TimerController);
REGISTER_COMPONENT(OfferTimer);

OfferController::OfferController() : timeline_([] { return Time::wall(); }, [this](OfferStep step) { hear(step); }) {}

void OfferController::hear(OfferStep step) {
    switch (step) {
        case OfferStep::CountDownStarted: CallOfferCountDownStartedEvent(); break;
        case OfferStep::CountDownCompleted: CallOfferCountDownCompletedEvent(); break;
        case OfferStep::OfferStarted: CallOfferStartedEvent(); break;
        case OfferStep::OfferCompleted: CallOfferCompletedEvent(); break;
    }
    // The timer lives only while a phase runs.
    if (timeline_.running() && !timer_) {
        Object& host = Object::create("OfferTimerController");
        host.keepAcrossScenes();
        timer_ = host.add<TimerController>();
        timer_->StartTimer();
    } else if (!timeline_.running() && timer_) {
        timer_->object().destroy();
        timer_ = {};
    }
}

void OfferController::CallOfferStartedEvent() {
    isOfferAvailable = true;
    OnOfferStarted.raise();
}

void OfferController::CallOfferCompletedEvent() {
    isOfferAvailable = false;
    OnOfferCompleted.raise();
}

void OfferController::CallOfferCountDownStartedEvent() {
    isOfferCountDownStarted = true;
    OnOfferCountDownStarted.raise();
}

void OfferController::CallOfferCountDownCompletedEvent() {
    isOfferCountDownStarted = false;
    OfferCountdownCompleted = true;
    OnOfferCountDownCompleted.raise();
}

void OfferController::UpdateOfferPurchaseCount() {
    ++CurrentPurchaseCount;
    if (CurrentPurchaseCount >= MaxOfferPurchaseCount && phase() == OfferPhase::Offer) ResetOfferData();
}

std::string OfferController::GetOfferTitle() const {
    return localeManager().currentLocale() == Locales::EN && !OfferTitle.empty() ? OfferTitle
                                                                                 : GetLocaleString("txtOfferTitle");
}

const OfferProduct* OfferController::product(std::string_view sku) const {
    const auto found = std::ranges::find(products, sku, &OfferProduct::sku);
    return found == products.end() ? nullptr : &*found;
}

void OfferController::SetOfferNotification(double secondsLeft) const {
    if (secondsLeft <= shortestReminder || !isOfferCountDownStarted || Time::now(Clock::Real) <= reminderAfterStart ||
        GameEditor::withCreator)
        return;
    notifications().setNotification(
        static_cast<float>(secondsLeft),
        {.message = GetLocaleString("txtSaleNotification1"), .tag = "OFFER", .reward = "1", .rewardType = "OFFER"});
}

void OfferController::LoadOfferBannerSprites(std::string_view folder) {
    bannerSpriteList.clear();
    const std::filesystem::path path = engine::dataFolder() / folder;
    std::error_code failed;
    std::filesystem::create_directories(path, failed);
    for (const auto& file : std::filesystem::directory_iterator(path, failed)) {
        const std::string name = file.path().filename().string();
        const std::string_view type = name.find("Coin") != std::string::npos     ? "Coin"
                                      : name.find("Bundle") != std::string::npos ? "Bundle"
                                                                                 : "";
        if (type.empty()) continue;
        auto entry = std::ranges::find(bannerSpriteList, type, &OfferBanner::OfferType);
        if (entry == bannerSpriteList.end()) entry = bannerSpriteList.insert(entry, {std::string(type), {}});
        entry->ImageList.push_back(file.path().string());
    }
    SetIsOfferBannerDownloaded();
}

bool OfferController::CheckIfBannerExists(std::string_view fileName) const {
    std::error_code failed;
    return std::filesystem::exists(bannerFolder() / fileName, failed);
}

void OfferController::GetOfferbannerInfoFromFirebase() {
    if (isFirebaseDataDownloaded || bannerSpriteList.empty()) return;
    isFirebaseDataDownloaded = true;
    for (const OfferBanner& banner : bannerSpriteList) ImageToDisplay.try_emplace(banner.OfferType, 1);
}

void OfferController::SetIsOfferBannerDownloaded() {
    GetOfferbannerInfoFromFirebase();
    IsOfferBannerDownloaded = true;
}

void TimerController::StartTimer() {
    cancelCalls(tick);
    every(0, 1, [this] { CalculateTimer(); }, tick, Clock::Real);
    listen(Application::pauseChanged, [this](bool paused) { onPause(paused); });
    listen(Application::quitting, [this] { onQuit(); });
}

void TimerController::CalculateTimer() {
    OfferController& offer = OfferController::Instance();
    // The phase runs to its deadline, so a pause or a window without the focus is neither lost nor counted twice.
    offer.update();
    OfferTimerUpdateEvent.raise(countdownText(offer.remainingTime()));
}

void TimerController::onPause(bool paused) {
    if (paused) OfferController::Instance().SetOfferNotification(OfferController::Instance().remainingTime());
}

void TimerController::onQuit() {
    OfferController::Instance().SetOfferNotification(OfferController::Instance().remainingTime());
}

void OfferTimer::onCreate() {
    listenWhileLive(TimerController::OfferTimerUpdateEvent, [this](const std::string& text) {
        if (auto* label = object().tryGet<Text>()) label->setText(text);
    });
}

void OfferTimer::onEnable() {
    if (auto* label = object().tryGet<Text>())
        label->setText(countdownText(OfferController::Instance().remainingTime()));
}

void StartupOfferController::CheckforStartupOffer() {
    const bool available = gameData().purchases.GetTotalPurchase() == 0 &&
                           gameData().game.GetGameDataField(GameField::AnyInAppDone) == 0 &&
                           profile().LastUnlockedLevel >= firstLevel;
    isStartupOfferAvailable = available;
    if (!available) return;
    doShowOnShopScreen = true;
    if (SessionManager::Instance().SessionCount % 2 == 0) doShowOnEpisodeScreen = true;
}

void StartupOfferController::ShowStartupOffer(bool fromMap) {
    touchGate().DisableTouchForDelay();
    controller().after(0.5f, [this, fromMap] {
        const Ref<Object> top = windows().PeekWindow();
        if (top && top->name.find("ShopScreen") == std::string::npos) return;
        if (!windows().open("Prefabs/Popups/StartupScreen")) return;
        (fromMap ? doShowOnEpisodeScreen : doShowOnShopScreen) = false;
    });
}

}  // namespace puffmere
