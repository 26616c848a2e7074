// Passing effects on the board.
#pragma once

#include "level/colour.h"
#include "prelude/prelude.h"

namespace puffmere {

inline constexpr float usualEffectTime = 2;
// How much nearer than the pieces an effect lies, unless its caller chooses.
inline constexpr float effectDepth = -1;

// Shows a pooled copy of the template at a world position, at the board's scale, and takes it back after `lifetime`
// (0: the caller despawns it). None outlives the level.
Object& spawnEffect(std::string_view path, Vec3 position, const TemplateArguments& arguments = {},
                    float lifetime = usualEffectTime);
// In front of an object: a piece, or a cell's `_Block`.
Object& spawnEffectAt(std::string_view path, Target at, const TemplateArguments& arguments = {},
                      float lifetime = usualEffectTime);

// The arguments of a template that takes a colour.
inline TemplateArguments coloured(Colour colour) { return {{"colour", number(colour)}}; }

// A colour channel from 0 to 255, as a share of full strength.
constexpr float fValue(float channel) { return channel / 255; }

}  // namespace puffmere
