// A popup that names something the player got for free: the template "Prefabs/Popups/p_RewardCongratulations".
#pragma once

#include "core/popup.h"

namespace puffmere {

class s_RewardCongratulations : public Popup {
public:
    void setReward(std::string rewardText) { setText("txt-main-msg", "txt_gotForFree", std::move(rewardText)); }

private:
    void onCreate() override;
};

}  // namespace puffmere
