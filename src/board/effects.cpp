/*
 * Spawns effects under the level's _Temp object and books their removal; the variant that takes an
 * object only works out a position and hands over to the other.
 */
#include "board/effects.h"

#include "board/game_process.h"

namespace puffmere {

Object& spawnEffect(std::string_view path, Vec3 position, const TemplateArguments& arguments, float lifetime) {
    Object& effect = spawn(path, gameProcess()._Temp, arguments);
    effect.setWorldPosition(position);
    if (lifetime > 0) despawn(effect, lifetime);
    return effect;
}

Object& spawnEffectAt(std::string_view path, Target at, const TemplateArguments& arguments, float lifetime) {
    return spawnEffect(path, at->worldPosition() + Vec3(0, 0, effectDepth), arguments, lifetime);
}

}  // namespace puffmere
