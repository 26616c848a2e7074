/*
 * Binds text labels to the controller of one of the two leagues, chosen in the markup. A rank or
 * score label names an event and a text, and LeagueLabel does the rest: it writes the text when
 * enabled and again at each event. The timer stands apart because its event carries the finished
 * text with it. The labels keep no copy of the values, and each subscription lasts only while its
 * component is enabled.
 */
#include "online_screens/tournaments/league_widgets.h"

#include "engine/render/text.h"

namespace puffmere {

// The match is exact: "star" in small letters gives Blast, as a missing attribute does.
League leagueOf(const Markup& markup) {
    return markup.get<std::string>("league") == "Star" ? League::Star : League::Blast;
}

namespace {

// A label that shows what its controller says, and shows it anew at each event of that controller.
class LeagueLabel : public Component {
protected:
    ScoreTournament& tournament() const { return scoreTournament(league_); }
    virtual Event<>& changed() const = 0;
    virtual std::string shown() const = 0;

private:
    void configure(const Markup& markup) override { league_ = leagueOf(markup); }
    void onEnable() override {
        // Events raised while the label was disabled were not heard, hence the refresh right after
        // subscribing.
        changed().subscribe(this, [this] { refresh(); });
        refresh();
    }
    void onDisable() override { changed().unsubscribe(this); }
    void refresh() { get<Text>().setText(shown()); }

    League league_ = League::Blast;
};

// "#3".
class LeagueUserRank : public LeagueLabel {
    Event<>& changed() const override { return tournament().OnTournamentRankUpdate; }
    std::string shown() const override { return fmt::format("#{}", tournament().UserRank); }
};
REGISTER_COMPONENT(LeagueUserRank);

class LeagueUserScore : public LeagueLabel {
    Event<>& changed() const override { return tournament().OnTournamentScoreUpdate; }
    std::string shown() const override { return std::to_string(tournament().TournamentTotalScore); }
};
REGISTER_COMPONENT(LeagueUserScore);

// The time left, every second; zeros once it is over.
class TournamentTimer : public Component {
    void configure(const Markup& markup) override { league_ = leagueOf(markup); }
    void onEnable() override {
        ScoreTournament& tournament = scoreTournament(league_);
        tournament.OnTournamentTimerUpdateEvent.subscribe(
            this, [this](const std::string& text) { get<Text>().setText(text); });
        // Fills the label at once instead of leaving its old text until the next event.
        get<Text>().setText(tournament.timerText());
    }
    void onDisable() override { scoreTournament(league_).OnTournamentTimerUpdateEvent.unsubscribe(this); }

    League league_ = League::Blast;
};
REGISTER_COMPONENT(TournamentTimer);

}  // namespace
}  // namespace puffmere
