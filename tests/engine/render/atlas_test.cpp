#include "engine/render/atlas.h"
#include "engine/core/paths.h"
#include "engine/sdl/immediate_gui.h"
#include "engine/sdl/overlay.h"
#include "engine/storage/safe_file.h"
#include "support/test.h"

namespace puffmere {
namespace {

// What the device added beside the built atlases, and the overlay of its window, go with the process that added them:
// a later test, like a new process, finds only the built sprites and no overlay.
TEST(DeviceAdditions, GoWithTheProcessAndGiveBackTheBuiltSprites) {
    const int builtPages = atlas::pageCount();
    const SpriteFrame sky = *atlas::find("backdrop-sky");
    // A picture's size is all that is read of it here.
    const std::string header("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x10", 24);
    ASSERT_TRUE(replaceFile(dataFolder() / "face.png", header));
    ASSERT_TRUE(atlas::addPicture("picture-friend", dataFolder() / "face.png"));
    atlas::define({"backdrop-sky", noTexture, {{0, 0}, {8, 8}}, {4, 4}});
    atlas::define({"test-only", noTexture, {{0, 0}, {8, 8}}, {4, 4}});
    const Tracked owner;
    gui::show(&owner, [] {});
    ASSERT_EQ(atlas::pageCount(), builtPages + 1);
    ASSERT_NE(Overlay::current, nullptr);

    Application::reset();
    EXPECT_EQ(atlas::pageCount(), builtPages);
    EXPECT_FALSE(atlas::isRoundPage(static_cast<TextureId>(builtPages)));
    EXPECT_FALSE(atlas::has("picture-friend"));
    EXPECT_FALSE(atlas::has("test-only"));
    EXPECT_EQ(atlas::find("backdrop-sky")->page, sky.page);
    EXPECT_EQ(atlas::find("backdrop-sky")->size, sky.size);
    EXPECT_EQ(Overlay::current, nullptr);
}

}  // namespace
}  // namespace puffmere
