// Brings lives back as time passes, in the game and away from it, and leaves reminders when the game is left.
#pragma once

#include "core/singleton.h"

namespace puffmere {

class Countdown;

class s_Energy : public Singleton<s_Energy> {
public:
    // Every second while a life is on its way.
    Event<> ticked;

    // The time to the next life as "29:59"; empty while none is on its way.
    std::string txtDisplayTime() const;

    // Begins a whole period.
    void StartTimer();
    void StopTimer();
    // Credits what has been earned since the stored moment, and counts down from there.
    void ReadLocalTime();

private:
    void onCreate() override;

    void onTick();
    void CallFromPause(bool paused);
    void SetNotification() const;
    void CheckNotification(float delay);

    Ref<Countdown> CallTimer;
    // The game is paused or has lost the focus. Both may be reported for one leaving.
    bool PauseCalled = false;
    // Leaving and returning are let alone in the first second, while the start settles.
    bool isFunctionCalled = false;
};

}  // namespace puffmere
