#include "support/drive.h"

namespace puffmere {
namespace {

class Monkey : public testing::TestWithParam<int> {};

TEST_P(Monkey, BreaksNothingAndFindsItsWayHome) {
    const int level = GetParam();
    if (level > 1) drive(fmt::format("progress {}\ncoins 200", level));
    drive(fmt::format("monkey 600 {}", level));
}

INSTANTIATE_TEST_SUITE_P(FromLevel, Monkey, testing::Values(1, 10, 47, 700));

}  // namespace
}  // namespace puffmere
