// The level's heads-up display: a view that shows what it is told, and lays itself out for the shape of the screen.
// It is a canvas on the board's own camera, so the world position of any part is a goal for a flight from the board.
#pragma once

#include "board/flow/hud_panel.h"
#include "board/record.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace puffmere {

// Whatever is to pass in front of the display lies nearer than this.
inline constexpr float hudDepth = -5;

enum class HudPart {
    Plate,   // behind the counters and the objectives; it arrives with the objectives
    Powers,  // the tray with the dragon, the power buttons and the combo power
    Pause,
    Counters,  // moves, star bar, score and level number
    Character,
};

class Hud : public Record {
public:
    // After every new layout.
    Event<> laidOut;

    Object& gamePlayUI() const { return child("GamePlayUI"); }
    // Its rows are "objective-1" to "objective-4", each with "img-objective", "txt-Count" and "img-status". Those
    // that are active once the board is built share the room.
    Object& ObjectiveRootContainer() const { return part("ObjectiveContainer"); }
    std::vector<Ref<Object>> objectiveRows() const;
    Object& MovesContainer() const { return part("Moves-Container"); }
    Object& movesLabel() const { return part("Moves-Container/txt-moves"); }
    Object& scoreProgress() const { return part("StarBar"); }
    // From 1 to 3. Its image is "star-empty" until it is given "star".
    Object& star(int number) const;
    // Each has the texts "Score" and "Rank".
    Object& blastTournamentPanel() const { return part("TournamentProgress"); }
    Object& starTournamentPanel() const { return part("StarTournamentProgress"); }
    Object& dragon() const { return part("BottomUI/Dragon"); }
    Object& powerButtons() const { return part("BottomUI/img-PowerBack"); }
    Object& comboPower() const { return part("BottomUI/ComboPower"); }
    Object& pauseButton() const { return part("btn-Pause"); }
    // What stands on the screen for the whole level: the plates of the counters and their badges, the tray of powers
    // and the pause button. Something that passes over the level keeps clear of those that are active.
    std::vector<Ref<Object>> standingParts() const;
    // The boss's parent. It counts in world units, and has the boss's middle at its origin.
    Object& bossSpot() const { return part("Boss/Spot"); }
    // The parent of banners: in design pixels from the middle of the board, and in front of everything in the level.
    Object& stage() const { return part("Stage"); }

    // Moves or seconds, never fewer than 0.
    void showMoves(int left);
    void showScore(int points);
    void setStarBarFill(float share);
    // The moves counter throbs and sparkles.
    void setLowMovesWarning(bool on);
    void showComboPower(bool shown) const;

    void slide(HudPart which, Slide way);
    // Fills what the objective popup had kept out of sight, and slides it in.
    void reveal();
    void GamePlayBannerPlacementUpdate(bool displayingBanner);
    // The bottom controls stand above a banner advert.
    bool isRaisedForBanner() const;

    // What the board's camera takes in, in world units. The width is the long side in portrait, and so is of use
    // only in landscape.
    float GetScreenHeight() const;
    float GetScreenWidth() const;

    void onBoardBuilt() override;

protected:
    void onCreate() override;

private:
    Object& part(std::string_view path) const { return gamePlayUI().child(path); }
    void layOut();
    void arrangeObjectiveRows() const;
    void arrangeTray() const;
    void placeStarMarkers() const;

    std::vector<Ref<HudPanel>> panels_;
    // Written at every award, and so found once.
    Ref<Text> scoreText_;
    Ref<Image> starBarFill_;
    bool bossLevel_ = false;
    bool displayingBanner_ = true;
};

inline Hud& hud() { return record<Hud>(); }

// Where the markers of the three stars stand along the bar, from 0 to 1.
std::array<float, 3> starMarkerShares(std::array<int, 3> starTarget);

}  // namespace puffmere
