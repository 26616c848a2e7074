// The editor scene's one component: the level being designed, its board view and its windows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/level_draft.h"
#include "engine/sdl/immediate_gui.h"

namespace puffmere::editor {

// Where the editor loads levels from. Saving always writes into the data folder.
enum class LevelSource { Local, Resource, Server };

// One entry of the level source window: the designers' folders of the settings, "Other", "Resource" and "Local".
struct SourceEntry {
    std::string caption;
    gui::Area area;
    LevelSource kind = LevelSource::Local;
    std::string folder;  // on the level server
};
std::vector<SourceEntry> sourceEntries();

// A text in lines of at most `widest` letters, broken between words, for a label a line.
std::vector<std::string> wrapped(std::string_view text, std::size_t widest);

class LevelEditor : public Component {
public:
    // These outlive the scene, which starts anew for every level.
    static inline std::string levelName = "1";
    static inline LevelSource source = LevelSource::Local;
    static inline std::string serverFolder = "Other";

    // The editor of the scene, if one is open.
    static LevelEditor* current() { return current_.get(); }

    // The screens of the editor, of which one shows at a time.
    enum class Screen {
        Block,
        Candy,
        Person,
        Extra,
        Sticks,
        Objectives,
        Boss,
        Boss2,
        Bugs,
        Mystery,
        CounterObjects,
        ColourWindows,
        Gummies,
        Areas,
        Shells,
        BubbleFish,
        ColourGenerator,
        Beetle,
        PowerCharger,
        ColourSuck,
        DoubleCounter,
        Swipes,
        Birds,
        Rings,
        MovingObjects
    };

    // Each window by the caption of the button that opens it; the main one is "Menu".
    static std::span<const std::pair<std::string_view, Screen>> windows();
    static std::string_view windowName(Screen screen);

    const LevelDraft& draft() const { return draft_; }
    LevelDraft& draft() { return draft_; }
    Screen screen() const { return screen_; }
    // The window drawn: the chosen one, unless the colour windows that a load opened come before it in the order of
    // the windows. The main menu comes first, so it always hides them.
    Screen shownScreen() const;
    bool areColourWindowsOpened() const { return colourWindowsOpened_; }
    // The palette's choice, which a new editor, "Candy" and "Reset" leave empty: a press on the board then paints
    // nothing.
    std::optional<int> chosenCode() const { return screen_ == Screen::Candy ? pieceCode_ : cellCode_; }
    const std::vector<std::string>& messages() const { return messages_; }
    // The birds and rings that the copy of the board beside their windows shows: as they stood when the window
    // opened or its "check" was last pressed, since typing alone redraws nothing.
    const std::vector<Cage>& checkedBirds() const { return checkedBirds_; }
    const std::vector<Cage>& checkedRings() const { return checkedRings_; }
    // Where the level on the board was found, or that it was not and where else it is; shown under the board.
    const std::string& whereFound() const { return whereFound_; }
    bool isAskingToSave() const { return saveDialog_; }
    // The document that "Play" plays, which the chosen source decides, as "Level-12.xml of Resource".
    static std::string playedDocument();
    // The version check has not cleared the editor: only the unlock window shows until the right code is given.
    bool isLocked() const { return !creatorUpdated_; }
    void lockUntilUnlocked() { creatorUpdated_ = false; }
    // The unlock window's field and its "Remember Me!", which outlives the scene.
    void typeUnlockCode(std::string code) { enteredUnlockCode_ = std::move(code); }
    static inline bool doSavePassword = false;
    // Where a remembered code is kept, as a salted digest only.
    static constexpr std::string_view passwordKey = "Password";

    // The controls, which tests and the driver press by their captions.
    void press(std::string_view caption);
    // A press of the mouse on a cell of the board view.
    void touch(CellPos cell);
    void chooseCode(int code);
    void chooseStickMode(Axis axis, bool breakable);
    // The entries of the level source window are one radio group: choosing the chosen one changes nothing.
    static bool isChosen(const SourceEntry& entry);
    static void choose(const SourceEntry& entry);
    // Where the editor and the game it plays take levels from: `folder` names the server's folder.
    static void chooseSource(LevelSource kind, const std::string& folder = serverFolder);

    // The first document of the chosen source, for the level named by `levelName`.
    void load();
    void loadText(const std::optional<std::string>& text, const std::string& from);

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void draw();
    void drawBoard();
    void blockWindow();
    void candyWindow();
    void personWindow();
    void extraWindow();
    void stickWindow();
    // The hits that a breakable stick placed now takes, as the game reads them: 1 or 2.
    int stickHits() const;
    void objectiveWindow();
    void bossWindow(bool second);
    void bugWindow();
    void mysteryWindow();
    void counterObjectWindow();
    void colourWindow();
    void placementWindow();
    void specialObjectWindow();
    void swipeWindow();
    void birdWindow();
    void ringWindow();
    void movingObjectWindow();
    void surprisePowerList();
    void fromTopList();
    // A small copy of the board beside a placement window, which shows the board's cells, birds and rings.
    void innerGrid(gui::Area area) const;
    // Says, while a boss mode is on, which other objectives are kept but not saved, in lines of `widest` letters
    // from `area` down.
    void bossNotice(gui::Area area, std::size_t widest) const;
    std::vector<gui::Box> boardBoxes(gui::Area area, const std::vector<Cage>& birds,
                                     const std::vector<Cage>& rings) const;
    void saveDialog();
    void messageWindow();
    void updateGate();
    void unlock();

    void save();
    void play();
    void goToLevel(int step);
    void tell(std::string message) { messages_.push_back(std::move(message)); }

    static inline Ref<LevelEditor> current_;

    LevelDraft draft_;
    bool loadFailed_ = false;  // then only the prompt saves, so that a half-read level overwrites nothing unasked
    bool loading_ = false;
    Screen screen_ = Screen::Block;
    bool saveDialog_ = false;
    bool creatorUpdated_ = true;  // the version check always clears it
    std::string enteredUnlockCode_;
    std::vector<std::string> messages_;
    std::string whereFound_;
    std::optional<int> cellCode_, pieceCode_;
    std::vector<Cage> checkedBirds_, checkedRings_;
    bool colourWindowsOpened_ = false;  // by a load of a level whose colours change with the moves
    bool paletteInUse_ = true;
    Axis stickAxis_ = Axis::Column;
    bool stickBreakable_ = true;
    std::string stickCount_ = "1";
    Vec2 scrollPosition_{};
    std::array<Vec2, 3> scrollPositions_{};
};

}  // namespace puffmere::editor
