// Suggests the social login on every second launch.
#pragma once

#include "core/singleton.h"

namespace puffmere {

class FrequencyManager : public Singleton<FrequencyManager> {
public:
    // For the start of the social layer. Only the first call of a run counts.
    void ShowAdOnAppLuanch();
    void ShowFacebookPopup();
    // No advert source reports to this manager.
    static bool IsVideoAvailable(bool /*ignoreCapLimit*/) { return false; }

protected:
    void onStart() override;

private:
    void ResetSession();

    bool isFacebookAppLunch = false;
};

}  // namespace puffmere
