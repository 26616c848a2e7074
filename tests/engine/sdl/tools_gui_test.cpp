#include <SDL.h>

#include "engine/render/screen.h"
#include "engine/sdl/immediate_gui.h"
#include "engine/sdl/overlay.h"
#include "engine/sdl/screenshot.h"
#include "support/test.h"

namespace puffmere {
namespace {

// The tools' GUI over a picture of the window's size, handed the window's events between its pictures as the window
// hands them: a text field, and a scroll view whose page is wider than the view, so that it has a sideways bar along
// its foot, from its left edge, whose handle is a quarter of it.
class ToolsGui : public testing::Test {
protected:
    static constexpr int barRow = 292;

    void SetUp() override {
        Screen::setWindowSize({320, 480});
        gui::show(&owner, [this] {
            gui::textField({10, 10, 100, 30}, text, 10);
            gui::scrollView({10, 100, 200, 200}, {800, 180}, scroll, [] { gui::label({0, 0, 100, 20}, "Page"); });
        });
        picture();
    }
    void TearDown() override {
        // Nothing held or being typed into, and no pointer, is left to the next test's pictures.
        click(300, 400);
        SDL_Event left{};
        left.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_LEAVE};
        send({left});
        picture();
    }

    static SDL_Event motion(int x, int y) {
        SDL_Event event{};
        event.motion = {.type = SDL_MOUSEMOTION, .x = x, .y = y};
        return event;
    }
    static SDL_Event button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.button = {
            .type = type, .button = SDL_BUTTON_LEFT, .state = Uint8(type == SDL_MOUSEBUTTONDOWN), .x = x, .y = y};
        return event;
    }
    static SDL_Event typed(const char* characters) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, characters, sizeof(event.text.text));
        return event;
    }

    // What came between two pictures.
    static void send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& event : events) Overlay::current->takes(event);
    }
    void picture() { shot = takeScreenshot(); }
    // A press and a release between two pictures, each of which then has a picture of its own.
    void click(int x, int y) {
        send({motion(x, y), button(SDL_MOUSEBUTTONDOWN, x, y), button(SDL_MOUSEBUTTONUP, x, y)});
        picture();
        picture();
    }

    // The right end of the bar's handle where it is drawn held, or -1.
    int heldHandleEnd() const {
        int end = -1;
        for (int x = 10; x < 210; ++x) {
            const Rgba colour = shot.at(x, barRow);
            if (colour.r > 120 / 255.f && std::abs(colour.r - colour.g) < 0.03f) end = x;
        }
        return end;
    }

    Tracked owner;
    std::string text = "0";
    Vec2 scroll{};
    Screenshot shot;
};

// The library reads the pointer once a picture: a press and the moves after it between two pictures reach it in turn,
// each at its own place, so that the handle stays under the point that was taken, also when a field has the keys.
TEST_F(ToolsGui, ADraggedHandleFollowsThePointerFromThePointTaken) {
    for (const bool typedFirst : {false, true}) {
        SCOPED_TRACE(typedFirst ? "with the field's keys" : "with nothing typed");
        // A click on the bar left of the handle brings the handle to the bar's left end, if it is not there already.
        click(20, barRow);
        ASSERT_EQ(scroll.x, 0);
        if (typedFirst) {
            click(60, 25);
            send({typed("6")});
            picture();
            ASSERT_EQ(text, "06") << "the field has the keys";
        }
        // Taken near its left end and moved at once.
        send({motion(30, barRow), button(SDL_MOUSEBUTTONDOWN, 30, barRow), motion(50, barRow)});
        picture();
        const int takenEnd = heldHandleEnd();
        ASSERT_GT(takenEnd, 30) << "the handle is held where it was taken";
        EXPECT_EQ(scroll.x, 0) << "taking the handle moves nothing";
        for (const int x : {50, 70, 90, 110, 130}) {
            if (x > 50) send({motion(x - 10, barRow), motion(x, barRow)});
            picture();
            EXPECT_NEAR(heldHandleEnd(), takenEnd + x - 30, 1) << "with the pointer at " << x;
        }
        send({button(SDL_MOUSEBUTTONUP, 130, barRow)});
        picture();
        EXPECT_EQ(heldHandleEnd(), -1) << "let go";
        EXPECT_GT(scroll.x, 300);
    }
}

// A click shorter than a picture is still a click: the press and the release each get a picture of their own, at the
// place where each came.
TEST_F(ToolsGui, APressAndReleaseBetweenTwoPicturesStillClickWhereThePressCame) {
    send({motion(60, 25), button(SDL_MOUSEBUTTONDOWN, 60, 25), button(SDL_MOUSEBUTTONUP, 60, 25), motion(300, 400)});
    for (int pictures = 0; pictures < 3; ++pictures) picture();
    send({typed("7")});
    picture();
    EXPECT_EQ(text, "07");
}

}  // namespace
}  // namespace puffmere
