// An advert network whose every advert is the studio's own. It keeps the time and the order of notices; what the
// player sees is up to whoever listens to `showingChanged`.
#pragma once

#include <array>

#include "platform/ad_network.h"
#include "platform/port.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalAdNetwork : public AdNetwork, public StandIn {
public:
    // A full-screen advert closes by itself after this long.
    float videoSeconds = 5;
    float interstitialSeconds = 3;
    std::optional<std::string> advertisingId = "00000000-0000-0000-0000-000000000000";
    std::optional<MediationOptions> mediation;

    engine::Event<AdFormat, bool> showingChanged;

    // What became of each advert, in order: "load", "loaded", "failed", "shown", "rewarded", "closed" and "discarded",
    // with the unit that it was loaded for. Only the latest are kept.
    struct Happening {
        std::string what;
        AdFormat format;
        std::string unit;
        double seconds;  // real time
    };
    static constexpr size_t keptHappenings = 4096;
    std::vector<Happening> takeHappenings() { return std::exchange(happenings_, {}); }

    bool isShowing(AdFormat format) const { return advert(format).showing; }
    const AdRequest& lastRequest(AdFormat format) const { return advert(format).request; }
    int loadCount(AdFormat format) const { return advert(format).loads; }
    float secondsLeft(AdFormat format) const;
    // The player's close button. A video that is cut short pays nothing.
    void close(AdFormat format);

    void requestAdvertisingId(std::function<void(std::optional<std::string>)> done) override;
    void setMediationOptions(MediationOptions options) override { mediation = std::move(options); }
    void initialize(std::function<void()> done) override;
    void load(AdFormat format, AdRequest request) override;
    bool isLoaded(AdFormat format) const override { return advert(format).loaded; }
    void show(AdFormat format) override;
    void hideBanner() override;
    void discard(AdFormat format) override;

private:
    struct Advert {
        AdRequest request;
        bool loaded = false;
        bool showing = false;
        double endsAt = 0;
        int loads = 0;
        // These tell a late answer or ending that its turn is over.
        int discards = 0;
        int showings = 0;
    };

    Advert& advert(AdFormat format) { return adverts_[static_cast<size_t>(format)]; }
    const Advert& advert(AdFormat format) const { return adverts_[static_cast<size_t>(format)]; }
    void playFullScreen(AdFormat format);
    void setShowing(AdFormat format, bool showing);

    void note(std::string_view what, AdFormat format);

    std::array<Advert, 3> adverts_;
    std::vector<Happening> happenings_;
};

using AdPort = Port<AdNetwork, LocalAdNetwork>;

}  // namespace puffmere
