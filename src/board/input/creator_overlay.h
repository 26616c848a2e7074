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

    // Where the two controls that are always shown stand, on the canvas of 320 by 480: the button that opens the
    // level selector and the score, which skips to the level's end. They lie in the band between the level's header
    // and its board, which holds only scenery.
    static constexpr gui::Area openSelector{5, 97, 17, 17}, skipToEnd{26, 97, 80, 17};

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
