#include "engine/render/batcher.h"

#include "support/test.h"

namespace puffmere {
namespace {

// The vertices that each triangle of the list draws, call after call, as numbers into the whole list.
std::vector<int> drawnVertices(const DrawList& list) {
    std::vector<int> drawn;
    for (const DrawList::Batch& batch : list.batches) {
        for (int i = 0; i < batch.indexCount; ++i)
            drawn.push_back(batch.firstVertex + list.indices.at(size_t(batch.firstIndex + i)));
    }
    return drawn;
}

TEST(Batcher, JoinsAnEarlierCallOnlyPastWhatItDoesNotCover) {
    const Material balloons{0}, text{glyphTexture};
    const Rect left{{0, 0}, {100, 100}}, right{{300, 0}, {400, 100}};
    Batcher batcher({640, 960});
    batcher.add(balloons, 0, 3, left);
    batcher.add(text, 10, 3, left);
    batcher.add(balloons, 20, 3, right);
    batcher.add(text, 30, 3, right);
    batcher.add(balloons, 40, 3, left);

    DrawList list;
    batcher.writeTo(list);
    EXPECT_THAT(drawnVertices(list), testing::ElementsAre(0, 1, 2, 20, 21, 22, 10, 11, 12, 30, 31, 32, 40, 41, 42));
    EXPECT_EQ(list.batches.size(), 3u);
}

TEST(Batcher, PolygonsAndBandsOfOneShapeInARowAreFannedAsEachAlone) {
    const Material sparks{0};
    const Rect box{{0, 0}, {100, 100}};
    Batcher batcher({640, 960});
    batcher.add(sparks, 0, 4, box);
    batcher.add(sparks, 4, 4, box);
    batcher.addBand(sparks, 8, 3, box);
    batcher.addBand(sparks, 14, 3, box);
    batcher.add(sparks, 20, 5, box);
    batcher.close();
    // Not right after the last: a gap in the list, as a polygon left out leaves none, but another graphic's might.
    batcher.add(sparks, 26, 5, box);

    DrawList list;
    batcher.writeTo(list);
    EXPECT_THAT(drawnVertices(list),
                testing::ElementsAre(0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7,              // two quads
                                     8, 9, 12, 8, 12, 11, 9, 10, 13, 9, 13, 12,       // a band
                                     14, 15, 18, 14, 18, 17, 15, 16, 19, 15, 19, 18,  // and another
                                     20, 21, 22, 20, 22, 23, 20, 23, 24, 26, 27, 28, 26, 28, 29, 26, 29, 30));
    EXPECT_EQ(list.batches.size(), 1u);
}

TEST(Batcher, ACallReachesNoFurtherThanItsIndicesCountAndDrawsInTheSameOrder) {
    const Material sparks{0}, text{glyphTexture};
    const Rect left{{0, 0}, {100, 100}}, right{{300, 0}, {400, 100}};
    constexpr int reach = DrawList::mostVerticesPerBatch;
    Batcher batcher({640, 960});
    batcher.add(sparks, 0, 3, left);
    batcher.add(text, 3, 3, right);
    // Beyond the first call's reach: it must go to a call of its own, after the text, which it does not cover.
    batcher.add(sparks, reach, 3, left);
    // One graphic's polygons, the last out of reach of the first.
    batcher.add(sparks, 2 * reach - 3, 3, right);
    batcher.add(sparks, 2 * reach + 10, 3, right);

    DrawList list;
    batcher.writeTo(list);
    EXPECT_THAT(drawnVertices(list),
                testing::ElementsAre(0, 1, 2, 3, 4, 5, reach, reach + 1, reach + 2, 2 * reach - 3, 2 * reach - 2,
                                     2 * reach - 1, 2 * reach + 10, 2 * reach + 11, 2 * reach + 12));
    for (const DrawList::Batch& batch : list.batches) {
        for (int i = 0; i < batch.indexCount; ++i) EXPECT_LT(list.indices[size_t(batch.firstIndex + i)], reach);
    }
    EXPECT_EQ(list.batches.size(), 4u);
}

}  // namespace
}  // namespace puffmere
