// The recipes of sound effects, as read from the .sounds files.
#pragma once

#include <map>

#include "pack/host.h"

namespace pack {

struct Layer {
    enum class Kind { Synth, Notes, Like };

    Kind kind = Kind::Synth;
    std::string source;   // Sox effects, an ABC score, or the name of another recipe.
    std::string effects;  // Sox effects.
};

struct SoundRecipe {
    std::string place;    // File and line, for messages.
    double decibels = 0;  // Against the common loudness.
    bool loops = false;
    std::vector<Layer> layers;
};

using SoundRecipes = std::map<std::string, SoundRecipe>;

SoundRecipes readSoundRecipes(const fs::path& soundFolder);

}  // namespace pack
