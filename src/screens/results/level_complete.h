// The screen of a won level. It saves the result at once, and then celebrates it.
#pragma once

#include "board/flow/result_roles.h"
#include "screens/results/result_panel.h"
#include "screens/results/result_recorder.h"
#include "screens/results/win_prompts.h"

namespace puffmere {

class LevelComplete : public ResultPanel, public ResultScreen<LevelCompleteData> {
public:
    void SetDataToXml(const LevelCompleteData& result) override;

    // For controls that the template does not have: the same level again, through its booster screen or at once; the
    // way back into the editor; the game's own request for a rating.
    void OnRetryClick();
    void startGamePlay();
    static void OnBackClick();
    static void ShowRatePopup(std::string Location);
    static bool IsRateShow();

private:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void countForTournaments() const;
    void showSideButton(SideButton button);
    void OnNextClick();

    Routine StartAnimation();
    void EnableMainBG();
    Routine CallStartAnimation();
    // The map's last level, won for the first time.
    bool wonEveryLevel() const;
    void LaunchNativeRate();

    RecordedWin win_;
    SideButton sideButton_ = SideButton::None;
};

}  // namespace puffmere
