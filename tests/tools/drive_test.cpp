#include "support/drive.h"

#include "engine/core/paths.h"

namespace puffmere {
namespace {

TEST(Driver, AnswersEveryCommandAndFailsIfOneDid) {
    const TemporaryFolder data;
    const auto first =
        driveProgram(data.path(), "# a comment\n\npref Name string two words\nwait 0.5\nstate\n", "--size 960x640");
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[2]["orientation"], "landscape");

    const auto second = driveProgram(data.path(), "pref Name\npref Other\nfly\nwait soon\ntap Nothing\n", "", 1);
    ASSERT_EQ(second.size(), 5);
    EXPECT_EQ(second[0]["value"], "two words");
    EXPECT_TRUE(second[1]["value"].is_null());
    for (size_t i = 2; i < second.size(); ++i) EXPECT_EQ(second[i]["ok"], false) << i;
}

}  // namespace
}  // namespace puffmere
