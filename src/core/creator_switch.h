// On in a creator build (the build option PUFFMERE_CREATOR), for level designers: it opens the level editor, saves no
// progress and takes no lives. One generated file holds it, so that the two builds compile every other file alike
// and share the cache.
#pragma once

namespace puffmere {

extern const bool isCreatorBuild;
// Tests switch it on and off; a new run starts from the build's value.
extern bool withCreator;

}  // namespace puffmere
