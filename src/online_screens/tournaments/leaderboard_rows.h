// The ranked rows of a tournament slot, shared by both leaderboards and both closed popups: a row per player, the
// player's own among them, and a pinned copy of the own row below the list while that row is out of sight under it.
//
//     <Object name="Board"><LeaderboardRows row="Tournament/Row"/> View (a ScrollView of "Rows"),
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
    static constexpr float rowHeight = 92;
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

    // Builds the rows in ranking order; the list starts at its top.
    void fill(std::span<const RankedEntry> ranked, const Options& options);
    bool hasOwnRow() const { return ownIndex_ >= 0; }
    int ownRank() const { return ownRank_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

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

private:
    void fillRow(Object& row, int rank, std::string_view name, std::int64_t score) const;
    Vec2 placeOf(int index) const;
    void place(Object& row, int index) const;
    void centreOn(int index);
    engine::ScrollView& view() const;
    Object& content() const;

    std::string rowTemplate_ = "Tournament/Row";
    std::vector<Ref<Object>> rows_;
    int ownIndex_ = -1;
    int ownRank_ = 0;
};

}  // namespace puffmere
