// The level as the shell sees it.
#pragma once

#include "core/screen_roles.h"

namespace puffmere {

// Implements the shell's LevelScreen interface with plain overrides and holds no fields of its
// own. It puts itself in the controller as the current level when created, so that the level can
// be reached there.
class LevelScreenRole : public LevelScreen {
public:
    bool isEnding() const override;
    bool isPartyOn() const override;
    void CallPauseGame(Ref<Object> pauseButton, bool fromBackground) override;
    void skipLevelCompleteProcess() override;
    void ResetTrophyLevelSatus(int level) override;
    void GamePlayBannerPlacementUpdate(bool displayingBanner) override;
    bool isBossLevel() const override;
    bool isTeachingComboPower() const override;
    void UpdatePowerCount() override;
    void UpdateDragonBar() override;
    void StartHint() override;

protected:
    void onCreate() override;
};

}  // namespace puffmere
