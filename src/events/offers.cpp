/*
 * Connects the offer's timeline to the rest of the game: hear() turns its steps into flags and
 * events and creates or destroys the ticking timer, whose calls in turn drive the timeline. Banner
 * pictures go from the cloud into a folder on the device, are checked both when saved and when
 * loaded, and become sprites grouped by a word in their name. The starter offer is separate and
 * rests on purchases, level and session count.
 */
#include "events/offers.h"

#include <filesystem>
#include <memory>

#include "backend/cloud_player.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/core/paths.h"
#include "engine/render/atlas.h"
#include "engine/render/text.h"
#include "engine/scene/application.h"
#include "engine/storage/safe_file.h"
#include "events/countdown.h"
#include "locale/locale_manager.h"
#include "platform/object_store.h"
#include "save/game_data_manager.h"
#include "services/firebase_controller.h"
#include "services/notifications.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

// Names the repeating call, so that StartTimer() can cancel an earlier one before it schedules its
// own.
constexpr std::string_view tick = "CalculateTimer";
// A reminder this close to the start would come too late to matter.
constexpr double shortestReminder = 15;
// Nor is one scheduled by a game that has only just started.
constexpr double reminderAfterStart = 10;

std::filesystem::path bannerFolder() { return engine::dataFolder() / offerBannerFolder; }

// A banner larger than this is no banner.
constexpr size_t largestBanner = 4 << 20;

// The caller must make sure that four bytes follow `at`. The cast to unsigned char keeps bytes
// above 0x7F from being sign-extended: 00 00 01 02 gives 258.
unsigned bigEndian(std::string_view bytes, size_t at) {
    unsigned value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // constant is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Whether the bytes hold a whole picture: a PNG whose every chunk is there with its checksum, up to its end; or a
// JPEG from its start marker to its end marker. A picture cut short or garbled would fail where it is drawn.
bool isWholePicture(std::string_view bytes) {
    constexpr std::string_view png{"\x89PNG\r\n\x1a\n", 8};
    if (bytes.starts_with(png)) {
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12
        // bytes besides the data. The loop condition guarantees those 12 before anything is read.
        for (size_t at = png.size(); at + 12 <= bytes.size();) {
            const size_t length = bigEndian(bytes, at);
            // Compared by subtraction, since adding a huge length read from the file to `at` could
            // wrap around.
            if (length > bytes.size() - at - 12) return false;
            // The checksum covers the type and the data, but not the length field.
            const std::string_view chunk = bytes.substr(at + 4, 4 + length);
            if (crc32(chunk) != bigEndian(bytes, at + 8 + length)) return false;
            if (chunk.starts_with("IEND")) return true;
            at += 12 + length;
        }
        // The bytes ran out before an IEND chunk was met.
        return false;
    }
    return bytes.size() > 4 && bytes.starts_with("\xFF\xD8") && bytes.ends_with("\xFF\xD9");
}

// A file name of the banner folder itself, not a path that leads elsewhere.
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

REGISTER_COMPONENT(TimerController);
REGISTER_COMPONENT(OfferTimer);

// The timeline only stores these callbacks while it is being constructed; hear() is first called
// when a phase is started or ended.
OfferController::OfferController() : timeline_([] { return Time::wall(); }, [this](OfferStep step) { hear(step); }) {
    FirebaseController::OnFirebaseRemoteConfigServiceReady.subscribe(&tracker_,
                                                                     [this] { GetOfferbannerInfoFromFirebase(); });
}

void OfferController::hear(OfferStep step) {
    switch (step) {
        case OfferStep::CountDownStarted: CallOfferCountDownStartedEvent(); break;
        case OfferStep::CountDownCompleted: CallOfferCountDownCompletedEvent(); break;
        case OfferStep::OfferStarted: CallOfferStartedEvent(); break;
        case OfferStep::OfferCompleted: CallOfferCompletedEvent(); break;
    }
    // The timer lives only while a phase runs.
    if (timeline_.running() && !timer_) {
        // The object must survive scene changes, as the phase goes on whichever scene is shown.
        Object& host = Object::create("OfferTimerController");
        host.keepAcrossScenes();
        timer_ = host.add<TimerController>();
        timer_->StartTimer();
    } else if (!timeline_.running() && timer_) {
        // This can run inside the timer's own tick, when update() ends the last phase.
        timer_->object().destroy();
        timer_ = {};
    }
}

void OfferController::CallOfferStartedEvent() {
    // The flag changes before the event is raised, so listeners that read it see the new state;
    // the other three steps do the same.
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
    // The phase is checked because ResetOfferData() during a countdown would bring the offer on
    // instead of ending it. With the default limit of 5, the fifth purchase ends the offer.
    if (CurrentPurchaseCount >= MaxOfferPurchaseCount && phase() == OfferPhase::Offer) ResetOfferData();
}

std::string OfferController::GetOfferTitle() const {
    return localeManager().currentLocale() == Locales::EN && !OfferTitle.empty() ? OfferTitle
                                                                                 : GetLocaleString("txtOfferTitle");
}

const OfferProduct* OfferController::product(std::string_view sku) const {
    const auto found = std::ranges::find(products, sku, &OfferProduct::sku);
    // The pointer leads into `products` and is valid only until that vector is changed.
    return found == products.end() ? nullptr : &*found;
}

void OfferController::SetOfferNotification(double secondsLeft) const {
    // Only a countdown gets a reminder: once the offer itself runs, isOfferCountDownStarted is
    // false. Exactly 15 seconds left is still too close.
    if (secondsLeft <= shortestReminder || !isOfferCountDownStarted || Time::now(Clock::Real) <= reminderAfterStart ||
        GameEditor::withCreator)
        return;
    notifications().setNotification(
        static_cast<float>(secondsLeft),
        {.message = GetLocaleString("txtSaleNotification1"), .tag = "OFFER", .reward = "1", .rewardType = "OFFER"});
}

void OfferController::LoadOfferBannerSprites(std::string_view folder) {
    bannerSpriteList.clear();
    // The pictures are read from the banner folder, which is the one to name.
    const std::filesystem::path path = engine::dataFolder() / folder;
    // With an error code passed in, a folder that cannot be opened gives an empty listing instead
    // of an exception.
    std::error_code failed;
    std::filesystem::create_directories(path, failed);
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(path, failed))
        names.push_back(file.path().filename().string());
    // A directory is listed in no particular order; sorting keeps each picture's place in its list
    // stable between runs, and ImageToDisplay refers to pictures by that place.
    std::ranges::sort(names);
    for (const std::string& name : names) {
        const std::optional<BannerPicture> picture = LoadTextureFromFile(name);
        if (!picture) continue;
        const std::string sprite = CreateBannerSprite(*picture);
        const std::string_view type = sprite.find("Coin") != std::string::npos     ? "Coin"
                                      : sprite.find("Bundle") != std::string::npos ? "Bundle"
                                                                                   : "";
        // "Coin" is looked for first, so a name with both words counts as a coin banner. A name
        // with neither, or the empty one of a sprite that could not be made, is left out.
        if (type.empty()) continue;
        auto entry = std::ranges::find(bannerSpriteList, type, &OfferBanner::OfferType);
        // insert() may move the elements, so `entry` takes the iterator it returns.
        if (entry == bannerSpriteList.end()) entry = bannerSpriteList.insert(entry, {std::string(type), {}});
        entry->ImageList.push_back(sprite);
    }
    controller().afterReal(1, [this] { SetIsOfferBannerDownloaded(); }, "SetIsOfferBannerDownloaded");
}

bool OfferController::SaveBannerToPath(std::string_view bytes, std::string_view fileName) const {
    // The size is compared before the contents, so an oversized download is turned away without
    // its checksums being computed.
    if (!isPlainFileName(fileName) || bytes.size() > largestBanner || !isWholePicture(bytes)) return false;
    std::error_code failed;
    std::filesystem::create_directories(bannerFolder(), failed);
    return engine::replaceFile(bannerFolder() / fileName, bytes);
}

std::optional<BannerPicture> OfferController::LoadTextureFromFile(std::string_view fileName) const {
    if (!isPlainFileName(fileName)) return std::nullopt;
    const std::filesystem::path file = bannerFolder() / fileName;
    std::error_code failed;
    // file_size() answers the largest possible value when it fails, so a file whose size cannot be
    // read is refused here too, before anything is loaded into memory.
    if (!std::filesystem::is_regular_file(file, failed) || std::filesystem::file_size(file, failed) > largestBanner)
        return std::nullopt;
    const std::optional<std::string> bytes = engine::readFile(file);
    if (!bytes || !isWholePicture(*bytes)) return std::nullopt;
    // The name drops the extension: "Coin_1.png" becomes "Coin_1", and its sprite is requested as
    // "banner-Coin_1".
    return BannerPicture{std::filesystem::path(fileName).stem().string(), file};
}

std::string OfferController::CreateBannerSprite(const BannerPicture& picture) const {
    const engine::SpriteFrame* sprite =
        engine::atlas::addPicture("banner-" + picture.name, picture.file, engine::atlas::PictureShape::Whole);
    return sprite ? sprite->name : "";
}

bool OfferController::CheckIfBannerExists(std::string_view fileName) const {
    return engine::fileExists(bannerFolder() / fileName);
}

void OfferController::GetOfferbannerInfoFromFirebase() {
    // Called both when the remote configuration is ready and after the banners load. Whichever
    // call first finds banners does the work; one that comes too early leaves the flag unset, so
    // the later one can still succeed.
    if (isFirebaseDataDownloaded || bannerSpriteList.empty()) return;
    isFirebaseDataDownloaded = true;
    // try_emplace() leaves a number that is already chosen for a type as it is.
    for (const OfferBanner& banner : bannerSpriteList) ImageToDisplay.try_emplace(banner.OfferType, 1);
}

void OfferController::SetIsOfferBannerDownloaded() {
    // The picture numbers are filled in before the flag goes up, so whoever waits for the flag
    // finds them ready.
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
    // update() may just have ended the phase and destroyed this timer's object, so this line uses
    // only the controller and a static event, nothing of the component.
    OfferTimerUpdateEvent.raise(countdownText(offer.remainingTime()));
}

void TimerController::onPause(bool paused) {
    // The reminder is set as the game leaves the foreground, with the time left at that moment;
    // SetOfferNotification() decides whether one is due at all.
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
    // Fills the label at once; otherwise it would show its old text until the next tick, up to a
    // second later.
    if (auto* label = object().tryGet<Text>())
        label->setText(countdownText(OfferController::Instance().remainingTime()));
}

void StartupOfferController::CheckforStartupOffer() {
    const bool available = gameData().purchases.GetTotalPurchase() == 0 &&
                           gameData().game.GetGameDataField(GameField::AnyInAppDone) == 0 &&
                           profile().LastUnlockedLevel >= firstLevel;
    isStartupOfferAvailable = available;
    // The two show flags keep their values here, so they mean something only together with
    // isStartupOfferAvailable.
    if (!available) return;
    doShowOnShopScreen = true;
    if (SessionManager::Instance().SessionCount % 2 == 0) doShowOnEpisodeScreen = true;
}

void StartupOfferController::ShowStartupOffer(bool fromMap) {
    touchGate().DisableTouchForDelay();
    controller().after(0.5f, [this, fromMap] {
        // The check waits for the delay to pass, because another popup may have opened meanwhile.
        // With no window open the offer may show.
        const Ref<Object> top = windows().PeekWindow();
        if (top && top->name.find("ShopScreen") == std::string::npos) return;
        // If the popup fails to open, the flag stays set and the offer can be tried again.
        if (!windows().open("Prefabs/Popups/StartupScreen")) return;
        (fromMap ? doShowOnEpisodeScreen : doShowOnShopScreen) = false;
    });
}

namespace {

// Lists the folder page by page, then fetches each picture in turn; a listing that fails keeps what came before it.
Routine downloadBanners(std::function<void(int)> done) {
    int kept = 0;
    OfferController& offer = OfferController::Instance();
    // Without the cloud the download is skipped, yet the pictures already on the device are still
    // loaded and `done` hears 0.
    if (co_await cloudReady({.type = false, .id = false})) {
        std::vector<std::string> keys;
        ListObjectsRequest request{.bucket = std::string(offerBannerBucket),
                                   .prefix = std::string(offerBannerFolder) + "/"};
        for (;;) {
            ListObjectsResult page = co_await objectStore().listObjects(request);
            if (!page.ok()) break;
            for (ObjectSummary& object : page.objects) keys.push_back(std::move(object.key));
            // A page without a token is the last one; otherwise the token makes the next request
            // go on where this page stopped.
            if (!page.nextContinuationToken) break;
            request.continuationToken = std::move(page.nextContinuationToken);
        }
        for (const std::string& key : keys) {
            const GetObjectResult object = co_await objectStore().getObject(std::string(offerBannerBucket), key);
            // Only the part after the last slash is the file name. A key that is just
            // "OfferBanners/" leaves an empty name, which SaveBannerToPath() refuses.
            if (object.ok() && offer.SaveBannerToPath(object.bytes, key.substr(key.rfind('/') + 1))) ++kept;
        }
    }
    // The pictures are drawn from their files, once the disk has them.
    const auto written = std::make_shared<bool>(false);
    // The flag is shared with the callback, so it stays valid even if the routine is gone by the
    // time the writes finish.
    engine::afterWrites([written](bool) { *written = true; });
    while (!*written) co_await seconds(0);
    offer.LoadOfferBannerSprites(offerBannerFolder);
    if (done) done(kept);
}

}  // namespace

void DownloadOfferBanners(std::function<void(int kept)> done) { controller().start(downloadBanners(std::move(done))); }

}  // namespace puffmere
