/*
 * Compares the build's withCreator flag with CREATOR_BUILD_EXPECTED, which must be defined for
 * compilation.
 */
#include <gtest/gtest.h>

#include "core/game_editor.h"

namespace puffmere {
namespace {

TEST(CreatorBuild, OnlyTheCreatorBuildOpensTheEditor) {
    EXPECT_EQ(GameEditor::withCreator, bool(CREATOR_BUILD_EXPECTED));
}

}  // namespace
}  // namespace puffmere
