// The level's pause, the glow of its positive areas, and small services to tutorials and popups.
#pragma once

#include "board/record.h"

namespace puffmere {

class LevelServices : public Record {
public:
    // Opens the pause popup, unless the moment is wrong. The button may be absent.
    void CallPauseGame(Ref<Object> button, bool fromBackground);

    Routine enableSoundAfterBoost();
    // Turns a screen that does not follow the window back to its default orientation.
    void CheckOrientation();

    void decoratePositiveAreas();
    Routine blinkPositiveArea(bool togather);

    // Every tutorial's skip button calls this.
    void onHelpSkipBtnPressed();
    // Has the combo power taught, once on ordinary levels and once against a boss.
    void PopUPQueueProcess();
    // The offer of a power for a video has been explained, and now shows on that button.
    void SetWatchVideoButtonInGamePlay(Ref<Object> button);
    // A rescue's video has ended, which the power buttons must not take for one of theirs.
    void setOtherVideoWatch();

protected:
    void onCreate() override;

private:
    Routine startPositiveAreaAnim();
};

inline LevelServices& levelServices() { return record<LevelServices>(); }

// False until the level's document has been read.
bool isBossLevel();

}  // namespace puffmere
