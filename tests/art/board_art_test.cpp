/*
 * Builds the board's templates in their variants and checks that the art they ask for exists,
 * moves and can be seen. The earlier tests inspect objects, clips and atlas entries directly. The
 * last two lay out whole sheets, take a screenshot and look for tiles where nothing was drawn,
 * which catches art that loads but does not show.
 */
#include "engine/core/paths.h"
#include "engine/render/animator.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/clip.h"
#include "engine/render/sprite.h"
#include "engine/sdl/screenshot.h"
#include "level/bird_shapes.h"
#include "level/objective_targets.h"
#include "sheets/template_sheet.h"
#include "support/test.h"

namespace puffmere {
namespace {

using sheets::templatesIn;

constexpr float cellPixels = 76;

// A template that names another one is followed to the template it rests on, and only that one's
// Animator counts. Its clips come from a shared set if it names one, and otherwise from its own
// markup; without an Animator the list is empty.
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

// Those whose middle shows nothing but the ground.
std::vector<std::string> emptyTiles(const std::vector<Ref<Object>>& tiles) {
    // Compares the 81 pixels of a vertical line through the tile's middle with the middle pixel.
    // One differing pixel is enough for the tile to count as drawn.
    constexpr int reach = 40;
    const Screenshot picture = takeScreenshot();
    std::vector<std::string> names;
    for (const Ref<Object>& tile : tiles) {
        const glm::ivec2 middle = screenPosition(*tile);
        bool plain = true;
        for (int dy = -reach; dy <= reach; ++dy) {
            plain &= picture.at(middle.x, middle.y + dy) == picture.at(middle.x, middle.y);
        }
        if (plain) names.push_back(tile->name);
    }
    return names;
}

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
            // The length is that of the clip being played, so play has to come first.
            look.get<Animator>().play(clip);
            EXPECT_GT(look.get<Animator>().length(), 0) << path << ": " << clip;
        }
    }
}

TEST(BoardArt, EveryBirdFillsTheBoxOfItsCage) {
    for (int shape = 1; shape <= birdShapeCount; ++shape) {
        Vec2 cells(0);
        for (const BirdShape::Cell& cell : birdShape(shape).cells) {
            // Offsets count from zero, so one is added to get a number of cells. A furthest column
            // of 1 and row of 2 make 2 by 3 cells, and the bird's frame must then be 152 by 228
            // pixels.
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
            // An order may have no icon, given as an empty name; a name that is given must be in
            // the atlas. The special episode and the even level are switched together, so each
            // order is asked for twice.
            EXPECT_TRUE(icon.empty() || atlas::has(icon)) << icon;
        }
    }
}

TEST(BoardArt, EveryPieceShows) { EXPECT_THAT(emptyTiles(sheets::layOutPieces()), testing::IsEmpty()); }

TEST(BoardArt, EveryCellAndCreatureShows) {
    EXPECT_THAT(emptyTiles(sheets::layOutCellsAndCreatures()), testing::IsEmpty());
}

}  // namespace
}  // namespace puffmere
