#include "engine/render/atlas.h"
#include "engine/core/paths.h"
#include "engine/render/clip.h"
#include "engine/sdl/immediate_gui.h"
#include "engine/sdl/overlay.h"
#include "engine/storage/safe_file.h"
#include "support/folders.h"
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
    finishWrites();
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

// A clip file's sprites point into the atlas, which a new process over other content reads anew: they must point into
// the new one, not at the freed frames of the old.
TEST(ClipFiles, ShowTheSpritesOfTheAtlasThatANewProcessReads) {
    const auto firstSprite = [] {
        for (const auto& clip : sharedClips("Characters/Guide")) {
            for (const Track& track : clip->tracks) {
                if (track.property == Track::Property::Sprite) return track.keys.front().value.sprite;
            }
        }
        return static_cast<const SpriteFrame*>(nullptr);
    };
    ASSERT_TRUE(firstSprite());
    const std::string name = firstSprite()->name;
    // The same content under another name.
    const TemporaryFolder other;
    const RestoredFolders restored;
    for (const auto& entry : std::filesystem::directory_iterator(contentFolder()))
        std::filesystem::create_symlink(entry.path(), other.path() / entry.path().filename());

    Application::reset();
    setContentFolder(other.path());
    EXPECT_EQ(firstSprite(), atlas::find(name));
}

}  // namespace
}  // namespace puffmere
