// The creator build's tool on the main screen: a launcher into the editor on a chosen level, and a window that
// replaces a range of local level files, with all their variants, by copies from the level server.
#pragma once

#include <string>
#include <vector>

#include "engine/sdl/immediate_gui.h"

namespace puffmere::editor {

class CopyLevels : public Component {
public:
    // Adds the tool under the main screen, in a creator build only.
    static void addTo(Object& mainScreen);

    // The files of a level that a run fetches, in their order.
    static std::vector<std::string> fileNames(int level);

    // What the window's controls do, for tests and the driver.
    void startRun();
    void stopRun();
    // Where the launcher's controls stand, on its canvas of 320 by 480: in one row along the top edge, where the main
    // screen and its popups show only sky, and the note below it once there is one.
    struct LauncherLayout {
        gui::Area label, field, previous, next, edit, openWindow, note;
    };
    static constexpr LauncherLayout launcherLayout{{4, 1, 30, 17},   {34, 1, 36, 17},  {74, 1, 36, 17},
                                                   {114, 1, 36, 17}, {154, 1, 40, 17}, {198, 1, 17, 17},
                                                   {4, 20, 312, 14}};
    static constexpr Vec2 launcherCanvas{320, 480};

    // The launcher's buttons; a level name that they cannot use is named in `note`, and so is what the last run of
    // the window replaced.
    void stepLevel(int step);
    void edit();
    std::string note;
    bool isRunning() const { return running_; }
    const std::string& caption() const { return text_; }
    std::string inputFrom = "1", inputTo = "2000", folderName = "BetaTesting";
    // The level server's address, from the settings.
    std::string remoteLocation;
    bool doLoadBetaTesting = true;
    bool toggle = false;

protected:
    void onStart() override;

private:
    void draw();
    void launcher();
    void window();
    Routine ReplaceAllLevelsFromRemote(int from, int to, std::string folder);

    bool running_ = false;
    std::string text_ = "REPLACE LEVELS";
    gui::Area windowRect_{90, 1, 220, 220};
};

}  // namespace puffmere::editor
