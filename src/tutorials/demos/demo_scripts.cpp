// The demonstration popups: the board waits, dimmed, until OK.
#include "tutorials/demos/demos.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The popups leave the idle hint to the next move.
constexpr Ending quietEnding{.restartsHint = false};

Step coverPopup(std::string_view text, const Demo& demo) {
    constexpr float afterFirstMatch = 3;
    return {.pause = 1,
            .speech = {.text = text, .picture = demoPicture(demo), .box = "Tutorials/DemoBox"},
            .okAfter = afterFirstMatch,
            .board = BoardAccess::Closed};
}

Step bugPopup(std::string_view text, const Demo& demo, float pause) {
    constexpr float afterFirstPass = 8.2f;
    return {.pause = pause,
            .speech = {.text = text, .picture = demoPicture(demo), .box = "Prefabs/GamePlay/HelpBox5"},
            .okAfter = afterFirstPass,
            .okActsAtOnce = true,
            .board = BoardAccess::Closed};
}

}  // namespace

std::vector<Script> demoScripts() {
    return {
        {.name = "HelpVideo2", .level = 14, .steps = {coverPopup("helpVideo2", demos::jelly())}, .ending = quietEnding},
        {.name = "HelpVideo3", .level = 19, .steps = {coverPopup("helpVideo3", demos::wire())}, .ending = quietEnding}};
}

Script HelpVideoDart() {
    Step popup = coverPopup("txtSlimeHelpHdr", demos::slime());
    popup.speech.englishText = "txtSlimeDemo";
    popup.okActsAtOnce = true;
    return {.name = "HelpVideoDart",
            .steps = {popup},
            .ending = {.delay = delayedEnding.delay, .locksTouch = true, .restartsHint = false}};
}

Script HelpVideoPosBug() {
    return {.name = "HelpVideoPosBug", .steps = {bugPopup("txt_posBugHelpVideo1", demos::goodBug(), 1)}};
}

Script HelpVideoNegBug() {
    return {.name = "HelpVideoNegBug", .steps = {bugPopup("txt_negBugHelpVideo1", demos::badBug(), 0.1f)}};
}

}  // namespace puffmere
