/*
 * Picks numbered clips that climb with each hit, from counters that beforeStep sets back to zero.
 */
#include "board/destruction/hit_sounds.h"

#include "board/sounds.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int notes = 5;

std::string nextOf(std::string_view stem, int& count) {
    return ++count <= notes ? fmt::format("{}{}", stem, count) : std::string();
}

void playIfAny(const std::string& clip) {
    if (!clip.empty()) PlayClip(clip);
}

}  // namespace

std::string HitSounds::GetObjHitSound(bool forObj) {
    // Both stems share one counter: after boss-hit-1, a call with forObj false gives
    // collectPunch2.
    return nextOf(forObj && level().boss.mode != BossMode::None ? "boss-hit-" : "collectPunch", hitCount);
}

void HitSounds::playObjHit() { playIfAny(GetObjHitSound(true)); }

void HitSounds::playRockHit() { playIfAny(nextOf("RockHit_", RockhitCount)); }

}  // namespace puffmere
