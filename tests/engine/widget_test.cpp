/*
 * Builds a small canvas from a template and works its widgets through simulated touches, wheel
 * steps, typed text and keys. Input goes through the same hit testing that decides which widget is
 * in front, so the checks depend on the sizes and positions written in the templates. Input is
 * followed by frames where its effect takes time, as with a fling, a blinking caret or typed text.
 */
#include "drive/finger.h"
#include "engine/render/grouping.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"
#include "support/test.h"

namespace puffmere {
namespace {

using namespace driver;

// On the 640 x 960 screen a canvas unit is a pixel, and the canvas's middle is at (320, 480).
class Widgets : public testing::Test {
protected:
    void SetUp() override {
        // The list shows 400 of the content's 1000 units, which leaves 600 to scroll. Row's middle
        // falls on the screen's middle, 200 below the list's top edge, while FarRow's lies 500
        // below it and so outside the clipped area.
        defineTemplate("T", R"(<Object><Canvas/>
            <ScrollView name="List" size="200 400"><Clipper/>
                <Object name="Content" size="200 1000" anchor="0.5 1" pivot="0.5 1">
                    <Button name="Row" size="200 100" anchor="0.5 1" pos="0 -200"/>
                    <Button name="FarRow" size="200 100" anchor="0.5 1" pos="0 -500"/>
                </Object>
            </ScrollView>
            <TextField name="Field" size="200 60" pos="0 400" limit="3"><Text name="Text"/></TextField>
            <TextField name="Address" size="200 60" pos="0 300" placeholder="Hint">
                <Text name="Text"/><Text name="Hint" text="Your e-mail"/>
            </TextField>
            <Toggle name="Switch" size="60 60" pos="0 -400" onMark="Tick"><Object name="Tick"/></Toggle>
            <Blocker name="Dimmer" anchor="fill" active="false"/>
        </Object>)");
        canvas = instantiate("T");
        list = canvas->get<ScrollView>("List");
        // Counts clicks on Row, which lets the drag test prove that a press on it turned into a
        // scroll.
        list->content().get<Button>("Row").clicked.subscribe(forever(), [this] { ++clicks; });
        runFrames(1);
    }

    Ref<Object> canvas;
    Ref<ScrollView> list;
    int clicks = 0;
};

TEST_F(Widgets, AClickReachesOnlyWhatIsInFrontAndNotClippedAway) {
    tap("Row");
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(tap("FarRow"), std::runtime_error);

    canvas->child("Dimmer").show();
    EXPECT_THROW(tap("Row"), std::runtime_error);
    // Touches Row's middle by its coordinates, where tap refuses to: the blocker takes the touch
    // and the count stays at 1.
    touch({320, 480});
    EXPECT_EQ(clicks, 1);
}

TEST(OverlappingWidgets, ATouchGoesToTheFrontMostByDrawingOrder) {
    // Plain objects between and over the buttons take no touch and must not hide them.
    defineTemplate("Overlapping", R"(<Object><Canvas/>
        <Button name="Back" size="200 200"/>
        <Image name="Middle" size="300 300"/>
        <Button name="Front" size="100 100"/>
        <Image name="Over" size="400 400"/>
    </Object>)");
    Ref<Object> canvas = instantiate("Overlapping");
    runFrames(1);
    // Widget::at gives null where no widget takes the touch, which is reported as "none".
    const auto touched = [](Vec2 point) {
        const Widget* widget = Widget::at(point);
        return widget ? widget->object().name : std::string("none");
    };
    EXPECT_EQ(touched({320, 480}), "Front");
    // Front reaches 50 from the middle and Back 100, so 80 to the side is on Back alone. At 130
    // there are just the two images.
    EXPECT_EQ(touched({320 + 80, 480}), "Back");
    EXPECT_EQ(touched({320 + 130, 480}), "none");

    // A higher draw order lifts Back over its later sibling. Once Front has the same order, their
    // place in the tree decides again.
    canvas->child("Back").add<DrawOrder>(1);
    EXPECT_EQ(touched({320, 480}), "Back");
    canvas->child("Front").add<DrawOrder>(1);
    EXPECT_EQ(touched({320, 480}), "Front");
    canvas->child("Front").setActive(false);
    EXPECT_EQ(touched({320, 480}), "Back");
}

TEST_F(Widgets, AToggleTellsOfClicksButNotOfBeingSet) {
    auto& toggle = canvas->get<Toggle>("Switch");
    std::vector<bool> changes;
    toggle.changed.subscribe(forever(), [&](bool on) { changes.push_back(on); });
    tap("Switch");
    EXPECT_TRUE(canvas->child("Switch/Tick").active());
    // Setting the toggle from code clears its mark without a call to the subscriber, and the touch
    // after it finds the toggle disabled. The list of changes therefore holds the one tap.
    toggle.setOn(false);
    toggle.interactable = false;
    touch(centreOf(toggle.object()));
    EXPECT_FALSE(canvas->child("Switch/Tick").active());
    EXPECT_THAT(changes, testing::ElementsAre(true));
}

TEST_F(Widgets, ADragOnAButtonFlingsTheListInsteadOfClicking) {
    // Both ends of the drag lie on Row, which spans 430 to 530. Moving 40 takes the offset from
    // 600 to about 560, and the speed at release carries it on.
    drag({320, 500}, {320, 460}, 0.1f);
    const float released = list->offset();
    EXPECT_NEAR(released, 560, 20);
    runFor(4);
    EXPECT_LT(list->offset(), released - 50);
    EXPECT_FALSE(list->moving());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, TheWheelScrollsAndTheEndsSpringBack) {
    Input::feedWheel({320, 480}, -1);
    runFor(3);
    // One wheel step moves the offset by 80, from 600 to 520.
    EXPECT_NEAR(list->offset(), 520, 5);

    // Pulls past the end: the offset exceeds the range while held and must settle back on it.
    drag({320, 300}, {320, 670}, 0.2f);
    EXPECT_GT(list->offset(), list->range());
    runFor(3);
    EXPECT_NEAR(list->offset(), list->range(), 0.01);
}

TEST_F(Widgets, AFieldTakesWholeCharactersWhileFocused) {
    auto& field = canvas->get<TextField>("Field");
    Input::feedText("x");
    tap("Field");
    // The limit of 3 counts characters, not bytes: a, é and ü fit although they take 5 bytes in
    // UTF-8, and z is dropped. Backspace then removes the whole ü. The x came before the focus and
    // the y after Enter ended it, so neither is kept.
    for (const char* typed : {"a", "é", "ü", "z"}) Input::feedText(typed);
    Input::feedKey(Key::Backspace);
    Input::feedKey(Key::Enter);
    Input::feedText("y");
    runFrames(1);
    EXPECT_EQ(field.value(), "aé");
}

// A form gives its first field the keyboard as it opens: the field still says what goes in it until something does, and
// a caret blinks beside the hint, where the typing begins, then after the last letter typed.
TEST_F(Widgets, AFieldShowsItsHintUntilSomethingIsTyped) {
    auto& field = canvas->get<TextField>("Address");
    Object& address = canvas->child("Address");
    const Object& caret = address.child("Text/Caret");
    // Text bounds are local to their object; the world transform makes the caret's and the hint's
    // comparable.
    const auto drawn = [](const Object& object) { return object.worldTransform().bounds(object.get<Text>().bounds()); };
    const auto shows = [&](std::string_view text, bool hint) {
        EXPECT_EQ(address.get<Text>("Text").text(), text);
        EXPECT_EQ(address.child("Hint").activeSelf(), hint) << text;
    };
    const auto beforeTheHint = [&] {
        const Rect at = drawn(caret), hint = drawn(address.child("Hint"));
        EXPECT_LE(at.max.x, hint.min.x) << "before the hint's first letter";
        EXPECT_GT(at.max.x, hint.min.x - 10) << "and beside it";
        EXPECT_TRUE(at.min.y < hint.max.y && hint.min.y < at.max.y) << "on its line";
    };
    field.focus();
    runFrames(1);
    shows("", true);
    ASSERT_TRUE(caret.activeSelf()) << "lit as the field gets the keyboard";
    beforeTheHint();
    runFor(0.6f);
    EXPECT_FALSE(caret.activeSelf()) << "it blinks";
    runFor(0.5f);
    EXPECT_TRUE(caret.activeSelf());
    runFor(0.5f);
    // The caret has to be dark here, or the check after the next key could not tell a relit caret
    // from one in its lit phase.
    ASSERT_FALSE(caret.activeSelf());
    Input::feedText("a");
    runFrames(1);
    shows("a", false);
    EXPECT_TRUE(caret.activeSelf()) << "lit again by a key";
    EXPECT_NEAR(drawn(caret).min.x, drawn(address.child("Text")).max.x, 1) << "after the last letter";
    Input::feedKey(Key::Backspace);
    runFrames(1);
    shows("", true);
    beforeTheHint();
    Input::feedText("b");
    Input::feedKey(Key::Enter);
    runFrames(1);
    shows("b", false);
    EXPECT_FALSE(caret.activeSelf()) << "gone with the keyboard";
}

}  // namespace
}  // namespace puffmere
