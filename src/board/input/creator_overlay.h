// The creator build's overlay on a level: it jumps to any level and variant of its document, or to the editor.
#pragma once

#include "board/record.h"
#include "engine/sdl/immediate_gui.h"

namespace puffmere {

class CreatorOverlay : public Record {
public:
    // Plays the level `step` places from the one in the name, such as "25" or "25_2". A name that is no level's, and a
    // type that could not be part of a file's name, are ignored.
    static void goToLevel(std::string_view levelName, int step = 0);
    static void setLevelType(const std::string& type);

    // Where the controls that are always shown stand, on a canvas of the screen's shape stretched over it: the
    // button that opens the level selector, the score, which skips to the level's end, and the score beside the open
    // selector. They lie where the level shows only scenery: in portrait in the band between its header and its
    // board, in landscape along the top edge over the board, beside the level's number.
    struct Layout {
        Vec2 canvas;
        gui::Area openSelector, skipToEnd, score;
    };
    static constexpr Layout portrait{{320, 480}, {5, 97, 17, 17}, {26, 97, 80, 17}, {175, 97, 80, 17}};
    static constexpr Layout landscape{{480, 320}, {106, 1, 14, 14}, {124, 1, 70, 14}, {198, 1, 70, 14}};
    // The name that the controls outside its windows go by.
    static constexpr std::string_view panelName = "Level Overlay";
    // The one for the screen's shape now.
    static const Layout& layout();

protected:
    void onCreate() override;

private:
    void draw();
    void levelSelectorWindow();
    void DoMyWindowLevelType();

    gui::Area windowRect{10, 30, 160, 130};
    gui::Area windowRectLevelType{0, 190, 320, 120};
    bool toggleLevelType = false;
    std::string typedLevel_;
    std::string tickedType_;  // empty when the ticked one was unticked
};

}  // namespace puffmere
