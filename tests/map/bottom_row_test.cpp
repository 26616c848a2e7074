// The map's bottom row and the advert beside it, with and without a banner below them.
#include "engine/render/camera.h"
#include "map/map_fixture.h"

namespace puffmere {
namespace {

using BottomRow = MapTest;

// Dereferences the lookup unchecked, so an object by that name has to be active.
Rect onScreen(std::string_view name) { return screenRect(*Object::findActive(name)); }

// Boxes that only share an edge count as apart, so touching controls pass.
bool apart(const Rect& a, const Rect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

TEST_F(BottomRow, TheSpotAdvertRisesWithTheRowOverABannerAndKeepsClearOfIt) {
    openMap(12);
    runFor(2);
    ASSERT_TRUE(Object::findActive("btn-spotad"));
    const auto heights = [] {
        for (const char* other : {"btn-shop", "btn-slider"})
            EXPECT_TRUE(apart(onScreen("btn-spotad"), onScreen(other))) << other;
        return std::pair(onScreen("btn-spotad").min.y, onScreen("btn-shop").min.y);
    };
    map().AdjustAfterBannerAdsRemoved();
    const auto [advertDown, rowDown] = heights();
    map().AdjustAfterBannerShowing();
    const auto [advertUp, rowUp] = heights();
    // A smaller y lies higher on the screen, so a row that rises gives a positive difference.
    EXPECT_GT(rowDown - rowUp, 50);
    // The advert rises by the row's own amount, which keeps their vertical distance.
    EXPECT_FLOAT_EQ(advertDown - advertUp, rowDown - rowUp);
}

}  // namespace
}  // namespace puffmere
