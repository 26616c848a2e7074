#include "engine/render/batcher.h"

#include "support/test.h"

namespace puffmere {
namespace {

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
    EXPECT_THAT(list.indices, testing::ElementsAre(0, 1, 2, 20, 21, 22, 10, 11, 12, 30, 31, 32, 40, 41, 42));
    EXPECT_EQ(list.batches.size(), 3u);
}

}  // namespace
}  // namespace puffmere
