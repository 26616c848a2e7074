#include "core/saved_data_notice.h"

#include <array>

#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "platform/embedded_cloud.h"

namespace puffmere {
namespace {

struct SavedPart {
    std::string_view file;
    std::string_view textId;
};

// What each file means to the player. A file that is not here holds nothing that they would miss.
constexpr std::array savedParts{
    SavedPart{"GameData.dat", "txt_savedCoins"},
    SavedPart{"LevelData.dat", "txt_savedLevels"},
    SavedPart{"SpecialModeLevels.dat", "txt_savedSpecialLevels"},
    SavedPart{"EventLevels.dat", "txt_savedEventLevels"},
    SavedPart{"PurchaseDetails.dat", "txt_savedPurchases"},
    SavedPart{"FacebookData.dat", "txt_savedRequests"},
    SavedPart{"preferences.xml", "txt_savedSettings"},
};

constexpr float retryDelay = 0.5f;
// How long a notice of a lost saved game waits for the cloud to give back the coins that it holds: the launch's
// first sync comes within seconds when the device is online.
constexpr double coinsWait = 20;

constexpr std::string_view coinsFile = "GameData.dat";

size_t toldRecoveries = 0;
bool toldOfUnsaved = false;
// The cloud folder that could not be used, until the player has been told of it.
std::optional<std::filesystem::path> stoppedCloud;
bool toldOfStoppedCloud = false;
// Whether the cloud's tables were found damaged and made anew, and whether the player has been told.
bool cloudSetUp = false;
bool toldOfCloudSetUp = false;
// Whether the balance that a lost saved game took with it has come back from the cloud, and since when the notice
// has waited for it.
bool coinsBack = false;
std::optional<double> coinsAwaitedSince;
const engine::StartsOver coinNewsStartsOver{[] {
                                                coinsBack = false;
                                                coinsAwaitedSince.reset();
                                            },
                                            engine::Reach::Process};
const engine::StartsOver cloudNewsStartsOver{[] {
                                                 stoppedCloud.reset();
                                                 toldOfStoppedCloud = false;
                                                 cloudSetUp = toldOfCloudSetUp = false;
                                             },
                                             engine::Reach::Process};

// Whether a recovery not yet told of put the file back (or lost it).
bool newlyRecovered(std::string_view file, bool restored) {
    const auto& recoveries = engine::recoveries();
    return std::ranges::any_of(recoveries.begin() + static_cast<std::ptrdiff_t>(toldRecoveries), recoveries.end(),
                               [&](const engine::Recovery& recovery) {
                                   return recovery.restored == restored && recovery.path.filename() == file;
                               });
}

// A lost saved game whose balance the cloud holds gets it back at the next merge, and the notice says so.
bool coinsInTheCloud() { return !coinsBack && prefs::CoinsLostInRestore.get() == 1; }

bool waitsForCoins() {
    if (!newlyRecovered(coinsFile, false) || !coinsInTheCloud()) return false;
    if (!coinsAwaitedSince) coinsAwaitedSince = engine::Time::now(engine::Clock::Real);
    return engine::Time::now(engine::Clock::Real) - *coinsAwaitedSince < coinsWait;
}

std::string_view lostText(const SavedPart& part) {
    if (part.file != coinsFile) return part.textId;
    if (coinsBack) return "txt_savedPowersCoinsBack";
    return coinsInTheCloud() ? "txt_savedPowersCoinsInCloud" : part.textId;
}

// One line for each part, under the sentence that says what became of them.
std::string partsText(std::string_view sentenceId, bool restored) {
    std::string parts;
    for (const SavedPart& part : savedParts)
        if (newlyRecovered(part.file, restored))
            parts += "\n" + GetLocaleString(restored ? part.textId : lostText(part));
    return parts.empty() ? "" : GetLocaleString(sentenceId) + parts;
}

void tell();

bool scheduled = false;

void tellSoon(GameController& host) {
    if (std::exchange(scheduled, true)) return;
    host.afterReal(retryDelay, [] {
        scheduled = false;
        tell();
    });
}

bool show(std::string message) { return ShowMessageText("txt_note", std::move(message)) != nullptr; }

void tell() {
    const bool recovered = engine::recoveries().size() > toldRecoveries;
    const bool unsaved = engine::savingHasFailed() && !toldOfUnsaved;
    const bool cloudStopped = stoppedCloud && !toldOfStoppedCloud;
    const bool cloudRenewed = cloudSetUp && !toldOfCloudSetUp;
    if (!recovered && !unsaved && !cloudStopped && !cloudRenewed) return;
    // A popup in the middle of a level would take the player's moves; the message waits for its end.
    if (!controller().UICanvas || controller().isGamePlay) return tellSoon(controller());
    if (recovered && waitsForCoins()) return tellSoon(controller());

    if (recovered) {
        std::string message = partsText("txt_dataRestored", true);
        const std::string lost = partsText("txt_dataLost", false);
        if (!lost.empty()) message += (message.empty() ? "" : "\n\n") + lost;
        if (!message.empty() && !show(message)) return tellSoon(controller());
        toldRecoveries = engine::recoveries().size();
    } else if (unsaved) {
        if (!show(GetLocaleString("txt_dataUnsaved", engine::dataFolder().string()))) return tellSoon(controller());
        toldOfUnsaved = true;
    } else if (cloudStopped) {
        if (!show(GetLocaleString("txt_cloudStopped", stoppedCloud->string()))) return tellSoon(controller());
        toldOfStoppedCloud = true;
    } else {
        if (!show(GetLocaleString("txt_cloudSetUpAgain"))) return tellSoon(controller());
        toldOfCloudSetUp = true;
    }
    // The other news, if there is any, comes after this message.
    tellSoon(controller());
}

}  // namespace

void coinsCameBackFromCloud() {
    coinsBack = true;
    tellSoon(controller());
}

void watchSavedData(GameController& host) {
    engine::savedDataNews.subscribe(&host, [] { tellSoon(controller()); });
    cloudStopped.subscribe(&host, [](const std::filesystem::path& folder, const std::string& /*why*/) {
        if (toldOfStoppedCloud) return;
        stoppedCloud = folder;
        tellSoon(controller());
    });
    cloudSetUpAgain.subscribe(&host, [](const std::filesystem::path& /*folder*/, bool /*metByRequest*/) {
        cloudSetUp = true;
        tellSoon(controller());
    });
    // The preferences, at least, were read before the controller was made.
    tellSoon(host);
}

}  // namespace puffmere
