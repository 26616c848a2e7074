// The back key after "No" on the two questions that ask whether to leave.
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {
namespace {

struct Question {
    std::string_view name;
    std::string_view opening;  // the driver's commands that bring it up
    // After "No": the quit-game question closes 0.3 s after the press, behind a lock of 0.6 s. The level's question
    // closes 0.5 s after it, is gone when its box has shrunk 0.2 s later, and locks touch for 0.6 s as it goes.
    float touchBackAfter;
    std::string_view backOpens;  // what the back key opens once touch is back
};

class QuitQuestion : public testing::TestWithParam<Question> {
protected:
    void SetUp() override { bootGame(); }
};

// A back press while touch is closed is dropped, not kept for later; the first after touch is back acts.
TEST_P(QuitQuestion, TheBackKeyActsAgainOnceTouchIsBackAfterNo) {
    const Question& question = GetParam();
    drive(question.opening);
    ASSERT_EQ(drive("state")["popups"], Json::array({question.name}));
    constexpr float margin = 0.05f;
    drive(fmt::format("tap btn-no\nwait {}\nback\nwait {}", question.touchBackAfter - margin, 2 * margin));
    EXPECT_EQ(drive("state")["popups"], Json::array());
    drive("back\nwait 0.1");
    EXPECT_EQ(drive("state")["popups"], Json::array({question.backOpens}));
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuitQuestion,
    testing::Values(Question{"p_QuitGame", "wait 3\nback\nwait 2", 0.9f, "p_QuitGame"},
                    Question{"p_QuitConfirm",
                             "progress 8\ntutorials off\nlevel 8\nsettle\nback\nwait 1\ntap btn-menu\nwait 2", 1.3f,
                             "p_Pause"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace puffmere
