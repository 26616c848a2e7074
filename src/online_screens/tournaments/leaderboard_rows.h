// The ranked rows of a tournament slot, shared by both leaderboards and both closed popups: a row per player, the
// player's own among them, and a pinned copy of the own row below the list while that row is out of sight under it.
// A slot can hold tens of thousands of players, so only the rows in sight and a few beside them exist, taken up again
// for other places as the list scrolls; the own row always exists. The rows stand one below the other, as tall as the
// row's template and `gap` apart.
//
//     <Object name="Board"><LeaderboardRows row="Tournament/Row" gap="6"/> View (a ScrollView of "Rows"),
//     BottomPanel/PlayerDetails (a "Tournament/PinnedRow", whose "img-frame" rings the player's picture)
#pragma once

#include <span>

#include "prelude/prelude.h"
#include "tournaments/ranking.h"

namespace engine {
class ScrollView;
}

namespace puffmere {

class LeaderboardRows : public Component {
public:
    // Pinned below the list only from this rank down.
    static constexpr int pinnedBelowRank = 5;

    struct Options {
        // Other players' names are cut to this many characters; 0 keeps them whole.
        int nameCut = 0;
        // What the own row is called; empty for the name in its row.
        std::string ownName;
        // The own total, on the pinned row.
        std::int64_t ownTotal = 0;
    };

    // Lays out the rows in ranking order; the list starts at its top.
    void fill(std::span<const RankedEntry> ranked, const Options& options);
    bool hasOwnRow() const { return ownIndex_ >= 0; }
    int ownRank() const { return ownRank_; }
    // Places in the list, one for each player.
    int rowCount() const { return static_cast<int>(places_.size()); }

    // The own row moves from the place of `fromRank` to that of its rank, a place a step, the list following it;
    // rows that it passes take the places it leaves. With confetti when it climbs into the top three.
    Routine climb(int fromRank);
    // The own row at `rank`'s place, the others around it, with that rank on its badge, and the list on it.
    void standOwnRowAt(int rank);

    // The pinned row shows while the own row is below the list's window and its rank is past pinnedBelowRank.
    void checkPinned();

    // The badge and the reward box of a rank: 1 to 3 their own, 4 to 10 the fourth, none past that.
    static void showRank(Object& row, int rank);
    // The badge alone, with the rank on it.
    static void showBadge(Object& row, int rank);

    // The pinned copy of the own row, when the board has one.
    Object* pinned() const;

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void lateUpdate() override;

private:
    // What one player's row shows.
    struct Line {
        int rank = 0;
        std::string name;
        std::int64_t score = 0;
    };
    // A row of another player, and the place it shows; -1 while it waits out of sight.
    struct Shown {
        Ref<Object> row;
        int place = -1;
    };

    void fillRow(Object& row, const Line& line) const;
    // A row of the template, for any player but the own one.
    Object& makeRow();
    Vec2 placeOf(int index) const;
    void place(Object& row, int index) const;
    void centreOn(int index);
    // The first and the last place that a row stands at now: those in the list's window and a few on either side.
    std::pair<int, int> placesInSight() const;
    // Gives each place in sight a row, taking those of places gone out of sight first.
    void showPlacesInSight();
    // The row that shows the place, made to show it if none does.
    Object& rowAt(int place);
    engine::ScrollView& view() const;
    Object& content() const;

    std::string rowTemplate_ = "Tournament/Row";
    float gap_ = 0;
    // From the middle of a row to the middle of the next.
    float pitch_ = 0;
    // In ranking order.
    std::vector<Line> lines_;
    // The line at each place: the own line moves as it climbs, and those it passes move the other way.
    std::vector<int> places_;
    std::vector<Shown> shown_;
    std::pair<int, int> inSight_{0, -1};
    Ref<Object> own_;
    int ownLine_ = -1;
    int ownIndex_ = -1;
    int ownRank_ = 0;
};

}  // namespace puffmere
