// What the contact sheets tell of the texts that a player may not read.
#include "sheets/text_faults.h"
#include "support/test.h"

namespace puffmere {
namespace {

using driver::Json;

// Builds a text that is faultless by itself: not shrunk, not overflowing, with no plate and no
// cover. A case then fails only for what it adds. The rect is x, y, width, height, with y growing
// downwards.
Json text(std::string path, Json rect) {
    return {
        {"path", std::move(path)}, {"text", "Play"}, {"rect", std::move(rect)}, {"shrinkage", 1}, {"overflows", false}};
}

Json on(Json shown, Json plateRect) {
    shown["plate"] = {{"path", "UICanvas/Popup/button"}, {"rect", std::move(plateRect)}};
    return shown;
}

Json coveredBy(Json shown, std::string cover) {
    shown["covered"] = std::move(cover);
    return shown;
}

// Judges the texts on a screen 640 wide and 1136 high. The faults keep the order in which they are
// reported, and a case must match the whole list, so an extra fault fails it too.
std::vector<std::string> faultsOf(const std::vector<Json>& texts) {
    std::vector<std::string> found;
    for (const sheets::TextFault& fault : sheets::textFaults(Json{{"texts", texts}}, {640, 1136}))
        found.push_back(fault.what);
    return found;
}

TEST(TextFaults, TellWhatKeepsATextFromBeingRead) {
    const Json label = text("UICanvas/Popup/button/Label", {100, 100, 200, 40});
    // A changed copy, so that the cases sharing the label keep its shrinkage of 1.
    const Json shrunk = [&] {
        Json small = label;
        small["shrinkage"] = 0.5;
        return small;
    }();
    // This spans 100 to 180 across and 100 to 136 down; the next text spans 120 to 220 and 102 to
    // 138. They share an area of 60 by 34.
    const Json price = text("UICanvas/Popup/Card/btn-buy/txt-price", {100, 100, 80, 36});
    const Json owned = text("UICanvas/Popup/Card/disabled_BG/Text", {120, 102, 100, 36});
    // The label runs from 100 to 300 across, so a plate from 120 to 280 leaves 20 over on both
    // sides. A count may stick out of its icon: one ending at 164 passes on an icon ending at 160.
    const struct {
        const char* what;
        std::vector<Json> texts;
        std::vector<std::string> faults;
    } cases[] = {
        {"a label inside its button", {on(label, {90, 90, 220, 60})}, {}},
        {"a label wider than its button", {on(label, {120, 90, 160, 60})}, {"off its plate"}},
        {"a label below its button's edge", {on(label, {90, 80, 220, 40})}, {"off its plate"}},
        {"a count on an icon's corner",
         {on(text("UICanvas/Popup/icon/Count", {140, 140, 24, 30}), {100, 100, 60, 60})},
         {}},
        {"a count below its icon", {on(text("UICanvas/Popup/icon/Count", {110, 150, 24, 30}), {100, 100, 60, 40})}, {}},
        {"a count hanging below its icon's edge",
         {on(text("UICanvas/Popup/icon/Count", {140, 150, 24, 30}), {100, 100, 70, 70})},
         {}},
        {"a label shrunk out of sight", {shrunk}, {"shrunk"}},
        {"a label off the screen", {text("UICanvas/Popup/Label", {600, 100, 80, 40})}, {"off the screen"}},
        {"two texts over each other", {price, owned}, {"overlaps"}},
        {"a price under the cover of what is owned", {coveredBy(price, "UICanvas/Popup/Card/disabled_BG"), owned}, {}},
        {"a covered label off its button", {coveredBy(on(label, {120, 90, 160, 60}), "UICanvas/Other")}, {}},
    };
    for (const auto& [what, texts, faults] : cases) EXPECT_EQ(faultsOf(texts), faults) << what;
}

}  // namespace
}  // namespace puffmere
