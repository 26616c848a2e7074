// The demonstration popups: the board waits, dimmed, until OK.
#include "tutorials/attachable/attachable.h"
#include "tutorials/demos/demos.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

using demos::Blocker;
using demos::Room;

// The popups leave the idle hint to the next move.
constexpr Ending quietEnding{.restartsHint = false};

Step coverPopup(std::string_view text, DemoScript demo, float okAfter = 3) {
    return {.pause = 1,
            .speech = {.text = text, .picture = demoPicture(std::move(demo)), .box = "Tutorials/DemoBox"},
            .okAfter = okAfter,
            .board = BoardAccess::Closed};
}

// Their OK takes them away in its frame.
Script bugPopup(std::string_view name, std::string_view text, DemoScript demo, float pause, float scale = 1) {
    constexpr float afterFirstPass = 8.2f;
    Step popup{.pause = pause,
               .speech = {.text = text,
                          .picture = demoPicture(std::move(demo)),
                          .box = "Prefabs/GamePlay/HelpBox5",
                          .scale = scale},
               .okAfter = afterFirstPass,
               .okActsAtOnce = true,
               .board = BoardAccess::Closed};
    return {.name = name, .steps = {std::move(popup)}, .fades = false};
}

// The earlier popups make their button a second after their first pass has begun (the conveyor's two and a half),
// hold it unseen for a second and then grow it; their OK takes them away at once, and may lead on to the tutorial that
// the popup introduces. The box stands in the middle, with its button below.
Step earlierPopup(std::string_view text, DemoScript demo, float okAfter) {
    Step popup = coverPopup(text, std::move(demo), okAfter);
    popup.speech.place = BoxPlace{};
    popup.okActsAtOnce = true;
    return popup;
}

// In the frame of the OK, so that the level never sees a moment without a tutorial. The next one is attachable, or
// one that a level starts.
template <const std::string_view& next>
Routine handOver(Ref<Tutorial>) {
    if (const Attachable* row = findAttachable(next)) {
        row->attach();
        co_return;
    }
    const auto script = std::ranges::find(levelScripts(), next, &Script::name);
    if (script == levelScripts().end()) {
        logWarning("the tutorial {} is not there to take over", next);
        co_return;
    }
    Tutorial::play(*script);
}

constexpr std::string_view stripeAndWrap = "HelpMatchStripeWrap";
constexpr std::string_view swapPower = "HelpPowerSwap";

// The earlier popups, which a developer attaches to a running level. Any board will do, but the tutorial that a popup
// leads to wants its own, so the popup takes that.
const Attachables earlierPopups{
    attachableScript(HelpVideoWallNut, "HelpMatchStripeWrap.xml"),
    attachableScript(HelpVideo4, "HelpVideo4.xml"),
    attachableScript(HelpVideo5, "HelpVideo5.xml"),
};

}  // namespace

std::vector<Script> demoScripts() {
    return {{.name = "HelpVideo2",
             .level = 14,
             .steps = {coverPopup("helpVideo2", demos::blocker(Blocker::Jelly, Room::Popup))},
             .ending = quietEnding},
            {.name = "HelpVideo3",
             .level = 19,
             .steps = {coverPopup("helpVideo3", demos::blocker(Blocker::Wire, Room::Popup))},
             .ending = quietEnding}};
}

Script HelpVideoDart() {
    Step popup = coverPopup("txtSlimeHelpHdr", demos::blocker(Blocker::Slime, Room::Popup));
    popup.speech.englishText = "txtSlimeDemo";
    popup.okActsAtOnce = true;
    return {.name = "HelpVideoDart",
            .steps = {popup},
            .ending = {.delay = delayedEnding.delay, .locksTouch = true, .restartsHint = false}};
}

Script HelpVideoPosBug() {
    return bugPopup("HelpVideoPosBug", "txt_posBugHelpVideo1", demos::bug(demos::Bug::Angel), 1);
}

// The devil's popup is the smaller.
Script HelpVideoNegBug() {
    return bugPopup("HelpVideoNegBug", "txt_negBugHelpVideo1", demos::bug(demos::Bug::Devil), 0.1f, 0.8f);
}

Script HelpVideoWallNut() {
    Step popup = earlierPopup("helpVideo1", demos::blocker(Blocker::WallNut, Room::Popup), 3);
    popup.after = handOver<stripeAndWrap>;
    return {.name = "HelpVideoWallNut", .steps = {popup}, .ending = quietEnding, .fades = false};
}

Script HelpVideo4() {
    return {.name = "HelpVideo4",
            .steps = {earlierPopup("helpVideo4", demos::conveyor(3), 4.5f)},
            .ending = quietEnding,
            .fades = false};
}

Script HelpVideo5() {
    Step popup = earlierPopup("helpVideo5", demos::blocker(Blocker::Stick, Room::Popup), 3);
    popup.after = handOver<swapPower>;
    return {.name = "HelpVideo5", .steps = {popup}, .ending = quietEnding, .fades = false};
}

}  // namespace puffmere
