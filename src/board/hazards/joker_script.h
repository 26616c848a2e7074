// The boss as a figure: his clips, sounds and health bar. He decides nothing about the fight; it tells him what
// happens.
#pragma once

#include "prelude/prelude.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace puffmere {

// What the bar says: never 0 while he has anything left.
int healthPercent(float share);

class jokerScript : public Component {
public:
    // With `lose` he falls when his present clip is over, and his object goes.
    void setHealth(float share, bool lose);
    // After a while, the golden part of the bar, which shows what the move has cost him, runs out.
    Routine setHealthAfterMove();

    // These act at once,
    void jokerHit(bool dart);
    void jokerStunned(bool enable);
    void jokerPowerThrow(bool stunnedMove);
    // and these when his present clip is over.
    void jokerPowerGenerate() { jokerPowerGenerateMove = true; }
    void jokerLaughCall() { jokerLaughOnce = true; }
    void gloat() { jokerWin = true; }
    // The fight goes on after a rescue. A boss who was beaten meanwhile stays beaten.
    void resetJoker();

    Object& powerBall() const { return child("clown_power"); }
    Object& hitLocation() const { return child("hitLocation"); }
    bool isReady() const { return bossReady; }
    bool isBeaten() const { return jokerLose; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    bool isDecided() const { return jokerLose || jokerWin; }
    void play(std::string_view clip);
    void laugh();
    // The tween's writer, handed the bar and its text, which it finds once.
    static void updateHealthBar(float val, Image& bar, Text& text);

    void jokerAnimationsCompleteCallbacks(std::string_view current);
    void celebrate(std::string_view current);
    void fall(std::string_view current);
    void carryOn(std::string_view current);

    Routine afterThrow();
    Routine playDizzinessLoop();
    Routine playFanBlastParticle();
    Routine startBGSoundForBoss();

    bool bossReady = false;  // his entry is over
    bool jokerLose = false;
    bool jokerWin = false;
    bool jokerStuned = false;
    bool changeStatusForStunned = false;  // he has just come round
    bool jokerPowerGenerateMove = false;
    bool jokerThrowingPower = false;  // hits do not show meanwhile
    bool jokerLaughOnce = false;
};

}  // namespace puffmere
