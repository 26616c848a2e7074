// The row of a run of five levels that the tournament's screens show: the levels won ticked, the one at stake marked,
// or crossed out once it is lost.
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/sound_switches.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "prelude/parse.h"
#include "tournaments/score_tournament.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

constexpr Rgba wonOutline = Rgba::hex(0x692e9d);
constexpr Rgba currentOutline = Rgba::hex(0x006a00);
constexpr Rgba aheadOutline = Rgba::hex(0x474747);
constexpr float crossDelay = 0.5f;

class EventRunRow : public Component {
    void configure(const Markup& markup) override {
        markup.read("lost", lost_);
        markup.read("points", points_);
    }

    void onEnable() override {
        // Only a run of five stakes its progress on each level.
        if (!TournamentManager::Instance().isActive(TournamentTypes::Level_5)) return object().setActive(false);
        const int current = lost_ ? session().CurrentEventLevelNo : profile().Event_LastUnlokedLevel;
        for (const Ref<Object>& item : object().children()) {
            if (!item->name.starts_with("level-")) continue;
            const int level = TryParseInt(std::string_view(item->name).substr(6));
            if (level < 1) continue;
            show(*item, level, current);
        }
    }

    void show(Object& item, int level, int current) {
        const bool won = level < current, atStake = level == current && !lost_;
        Image& marker = item.child("enable").get<Image>();
        marker.object().setActive(won || atStake);
        marker.setSprite(won ? "level-passed" : "level-current");
        item.child("checkMark").setActive(won);
        item.child("txt-level").get<Text>().outline = won ? wonOutline : atStake ? currentOutline : aheadOutline;
        if (points_)
            for (const League league : leagues) showPoints(item, league, level, won);
        if (lost_ && level == current) after(crossDelay, [this, lostItem = Ref(item)] { crossOut(*lostItem); });
    }

    // On the booster screen, while a league runs, each won level shows the points it brought, as the run keeps them
    // until its end.
    static void showPoints(Object& item, League league, int level, bool won) {
        if (!scoreTournament(league).isTournamentStarted) return;
        Object& badge = item.child(league == League::Blast ? "BlastEvent" : "StarEvent");
        badge.setActive(won);
        if (!won) return;
        const StringPref& kept = league == League::Blast ? prefs::Level5EventBlastCount : prefs::Level5EventStarsCnt;
        const std::vector<std::string> points = split(kept.get(), '-');
        const size_t at = static_cast<size_t>(level - 1);
        badge.child("Score").get<Text>().setText(at < points.size() ? TryParseInt(points[at]) : 0);
    }

    void crossOut(Object& item) {
        if (sounds().isSoundEnabled()) audio::play("CrossMark");
        item.child("cross").show();
        Object& particles = object().child("failParticle");
        particles.setWorldPosition(item.worldPosition());
        particles.show();
    }

    bool lost_ = false;
    bool points_ = false;
};
REGISTER_COMPONENT(EventRunRow);

}  // namespace
}  // namespace puffmere
