// Where the lessons' boxes stand, and at what size, in either shape of the window.
#include "tutorials/lessons.h"

namespace puffmere {
namespace {

// The first balloons' lessons: most boxes stand where their step puts them in both shapes, some smaller in landscape.
TEST(BoxPlaces, TheFirstBalloonsLessonsStandTheirBoxesWhereTheirStepsPutThem) {
    // In a window 640 across a box 600 pixels wide, or a card 560 wide, goes to a side only as far as the edge lets
    // it. Where what is lit stands in the way, the box stands as near as it can, clear of it.
    const float boxAtTheEdge = (320 - 300 - 10) / designPixelsPerUnit;
    const float cardAtTheEdge = (320 - 280 - 10) / designPixelsPerUnit;
    const BoxAt rows[] = {
        {1, 0, false, Vec2{0, 3}, 1},
        {1, 0, true, Vec2{0, -2.2f}, 1},
        {2, 0, false, std::nullopt, 1},
        {2, 0, true, std::nullopt, 1},
        {2, 1, false, Vec2{-cardAtTheEdge, 2.5f}, 1},
        {2, 1, true, Vec2{-2, 0}, 1},
        {3, 0, false, std::nullopt, 1},
        {3, 0, true, std::nullopt, 0.9f},
        {4, 0, false, std::nullopt, 1},
        {4, 0, true, std::nullopt, 1},
        {4, 1, false, Vec2{0, 2}, 0.8f},
        {4, 1, true, Vec2{0, 2}, 0.8f},
        {4, 2, false, Vec2{0, 2.15f}, 1},
        {4, 2, true, Vec2{0, 2.15f}, 1},
        {6, 0, false, Vec2{0, 3}, 1},
        {6, 0, true, Vec2{-2, -2}, 0.8f},
        {12, 0, false, Vec2{boxAtTheEdge, 1.6f}, 1},
        {12, 0, true, Vec2{0.3f, 1.6f}, 1},
        {226, 0, false, Vec2{boxAtTheEdge, -2.2f}, 1},
        {226, 0, true, Vec2{-1.1f, -1.5f}, 0.8f},
        {226, 2, false, Vec2{boxAtTheEdge, 1.9f}, 1},
        {226, 2, true, Vec2{-0.5f, -2}, 0.8f},
        {271, 0, false, std::nullopt, 1},
        {271, 0, true, std::nullopt, 1},
        {271, 1, false, Vec2{boxAtTheEdge, 2.3f}, 1},
        {271, 1, true, Vec2{0.15f, 2.3f}, 1},
        {316, 1, false, Vec2{boxAtTheEdge, -1.5f}, 1},
        {316, 1, true, Vec2{0.15f, -1.5f}, 0.8f},
        {316, 2, false, Vec2{boxAtTheEdge, -2}, 1},
        {316, 2, true, Vec2{0.15f, -2}, 0.8f},
        {316, 3, false, Vec2{boxAtTheEdge, 1.94f}, 1},
        {316, 3, true, Vec2{0.4f, 1.94f}, 0.8f},
    };
    bootGame();
    expectBoxesStandAt(rows);
}

}  // namespace
}  // namespace puffmere
