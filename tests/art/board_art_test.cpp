#include <set>

#include "engine/core/paths.h"
#include "engine/render/animator.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/clip.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/sdl/screenshot.h"
#include "level/bird_shapes.h"
#include "level/objective_targets.h"
#include "support/test.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr float cellPixels = 76;

std::set<std::string> templatesIn(std::initializer_list<std::string> folders) {
    std::set<std::string> paths;
    for (const std::string& folder : folders) {
        for (const auto& file : fs::directory_iterator(contentFolder() / "templates" / folder)) {
            paths.insert(folder + "/" + file.path().stem().string());
        }
    }
    return paths;
}

std::vector<std::string> clipsOf(const std::string& path) {
    const Markup root = Markup::load(contentFolder() / "templates" / (path + ".xml")).value();
    if (root.has("template")) return clipsOf(root.get("template"));
    const auto animator = std::ranges::find(root.children, "Animator", &Markup::tag);
    if (animator == root.children.end()) return {};
    std::vector<std::string> names;
    for (const auto& clip : animator->has("clips") ? sharedClips(animator->get("clips")) : readClips(*animator)) {
        names.push_back(clip->name);
    }
    return names;
}

// Labelled tiles in rows, drawn to contact-sheets/NAME.png in the test's working folder.
class ContactSheet {
public:
    ContactSheet(int columns, int rows, float tileSize, float zoom) : columns_(columns), tileSize_(tileSize) {
        const Vec2 size = Vec2(columns, rows) * tileSize;
        Screen::setWindowSize(glm::round(size * designPixelsPerUnit * zoom));
        Object& eye = Object::create("Camera");
        eye.setXY(Vec2(size.x - tileSize, tileSize - size.y) / 2.f);
        eye.add<Camera>().setHalfHeight(size.y / 2);
    }

    Object& add(const std::string& path, const std::string& caption) {
        const int index = static_cast<int>(tiles_.size());
        Object& tile = Object::create(caption);
        tile.setXY(Vec2(index % columns_, -(index / columns_)) * tileSize_);
        tiles_.emplace_back(tile);

        Object& ground = Object::create("ground", tile);
        ground.position.z = 1;
        ground.size = Vec2(tileSize_);
        ground.add<Sprite>("bgBox1");

        Object& label = Object::create("label", tile);
        label.position = {0, -0.44f * tileSize_, -2};
        label.size.x = tileSize_;
        Text& text = label.add<Text>(caption);
        text.fontSize = 0.1f * tileSize_;
        text.wrap = false;
        return instantiate(path, tile);
    }

    void save(const std::string& name) const {
        fs::create_directories("contact-sheets");
        saveScreenshot("contact-sheets/" + name + ".png");
    }

    // Those whose middle shows nothing but the ground.
    std::vector<std::string> emptyTiles() const {
        constexpr int reach = 40;
        const Screenshot picture = takeScreenshot();
        std::vector<std::string> names;
        for (const Ref<Object>& tile : tiles_) {
            const glm::ivec2 middle = screenPosition(*tile);
            bool plain = true;
            for (int dy = -reach; dy <= reach; ++dy) {
                plain &= picture.at(middle.x, middle.y + dy) == picture.at(middle.x, middle.y);
            }
            if (plain) names.push_back(tile->name);
        }
        return names;
    }

private:
    int columns_;
    float tileSize_;
    std::vector<Ref<Object>> tiles_;
};

// The build checks templates with their default parameters only; a sprite missing here is a counted error.
TEST(BoardArt, EveryPieceComesInEveryColourAndSeason) {
    for (const std::string& path : templatesIn({"Pieces"})) {
        for (int colour = 1; colour <= 7; ++colour) {
            for (const char* season : {"", "C"}) {
                EXPECT_TRUE(instantiate(path, {}, {{"colour", colour}, {"season", season}}).findDeep("body")) << path;
            }
        }
    }
}

TEST(BoardArt, EveryClipFindsItsPartsAndTakesTime) {
    for (const std::string& path : templatesIn({"Pieces", "Creatures", "Cells"})) {
        Object& look = instantiate(path);
        for (const std::string& clip : clipsOf(path)) {
            look.get<Animator>().play(clip);
            EXPECT_GT(look.get<Animator>().length(), 0) << path << ": " << clip;
        }
    }
}

TEST(BoardArt, EveryBirdFillsTheBoxOfItsCage) {
    for (int shape = 1; shape <= birdShapeCount; ++shape) {
        Vec2 cells(0);
        for (const BirdShape::Cell& cell : birdShape(shape).cells) {
            cells = glm::max(cells, Vec2(cell.offset.column + 1, cell.offset.row + 1));
            instantiate("Cells/Glass", {}, {{"pane", cell.glass}});
        }
        const Object& bird = instantiate("Cells/Bird", {}, {{"shape", shape}});
        EXPECT_EQ(bird.get<Sprite>("body").frame()->size, cells * cellPixels) << "shape " << shape;
    }
}

TEST(BoardArt, EveryOrderHasItsIcon) {
    for (int order = 0; order < orderIdLimit; ++order) {
        for (const bool other : {false, true}) {
            const std::string_view icon = orderIcon(OrderId{order}, {.specialEpisode = other, .evenLevel = other});
            EXPECT_TRUE(icon.empty() || atlas::has(icon)) << icon;
        }
    }
}

TEST(ContactSheets, Pieces) {
    const auto paths = templatesIn({"Pieces"});
    ContactSheet sheet(10, (paths.size() + 9) / 10, 1.05f, 1.5f);
    for (const std::string& path : paths) sheet.add(path, fs::path(path).stem());
    runFor(0.7f);
    sheet.save("pieces");
    EXPECT_THAT(sheet.emptyTiles(), testing::IsEmpty());
}

TEST(ContactSheets, CellsAndCreatures) {
    auto paths = templatesIn({"Cells", "Creatures"});
    // A bare cell, a mask and a sound show nothing of their own.
    for (const char* unseen : {"Cells/Block", "Cells/BgBoxMask", "Cells/birdSound"}) paths.erase(unseen);
    ContactSheet sheet(7, (paths.size() + 6) / 7, 2.8f, 0.85f);
    for (const std::string& path : paths) sheet.add(path, fs::path(path).stem());
    runFor(0.7f);
    sheet.save("cells-and-creatures");
    EXPECT_THAT(sheet.emptyTiles(), testing::IsEmpty());
}

}  // namespace
}  // namespace puffmere
