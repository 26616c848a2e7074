// Whether the daily reward is due: once in each calendar day.
#pragma once

#include "core/date_time.h"
#include "core/singleton.h"

namespace puffmere {

class DailyRewardManager : public Singleton<DailyRewardManager> {
public:
    static constexpr std::string_view screenTemplate = "Prefabs/UIScreens/DailyRewards";
    // The map offers it from this level on.
    static constexpr int firstLevel = 6;

    bool DailyRewardAvailable() const { return isDailyRewardAvailable; }
    static bool wasEverCollected();
    void DailyRewardCollected();
    // Only ever makes it available.
    void CheckForDailyReward();

protected:
    void onCreate() override;

private:
    CalendarDate GetCurrentDate() const;

    bool isDailyRewardAvailable = false;
    bool useUnBiasedTime = true;
};

inline DailyRewardManager& dailyReward() { return DailyRewardManager::Instance(); }

}  // namespace puffmere
