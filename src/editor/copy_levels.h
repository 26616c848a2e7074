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
    // The launcher's buttons; a level name that they cannot use is named in `note`.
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
