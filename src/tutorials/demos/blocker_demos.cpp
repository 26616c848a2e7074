// What a match does to the pieces beside it and under it: wall nuts, wires, sticks, jelly and the boss's goo.
#include "board/effects.h"
#include "board/game_play.h"
#include "core/profile.h"
#include "map/episode_screen_manager.h"
#include "tutorials/demos/demos.h"

namespace puffmere::demos {
namespace {

using namespace demo;
using enum Colour;

constexpr float look = 1;
constexpr float afterMatch = 1.5f;

// The line forms in `row`: its middle balloon waits a row lower, under an odd one.
struct Layout {
    int rows = 3;
    int columns = 3;
    int row = 1;
    Colour colour;
    std::string_view text;
    std::vector<DemoStep> props;
    std::vector<DemoStep> reaction;
    // Besides the line.
    std::vector<Actor> alsoBurst;
    std::vector<Actor> stay;  // of the line: it is freed, not burst
    std::string_view grid;    // when there is more to the board than the line
};

int middleOf(const Layout& layout) { return layout.columns / 2; }

std::string gridOf(const Layout& layout) {
    std::string grid;
    const int middle = middleOf(layout);
    for (int row = 0; row < layout.rows; ++row) {
        if (row > 0) grid += " / ";
        for (int column = 0; column < layout.columns; ++column) {
            const bool inLine = row == layout.row && (column == middle - 1 || column == middle + 1);
            const bool below = row == layout.row + 1 && column == middle;
            const bool odd = row == layout.row && column == middle;
            grid += inLine || below ? char('0' + number(layout.colour)) : odd ? char('0' + number(Green)) : '.';
            grid += ' ';
        }
    }
    return grid;
}

Layout wallNuts(Room room) {
    const int columns = room == Room::Page ? 5 : 3;
    const int middle = columns / 2;
    Layout layout{.columns = columns, .colour = Green, .text = "helpVideo1"};
    layout.props = {tile("double", "DoubleStoneBlock", {0, middle}), tile("left", "SingleStoneBlock", {0, middle - 1}),
                    tile("right", "SingleStoneBlock", {0, middle + 1})};
    if (room == Room::Page) {
        layout.props.emplace_back(tile({}, "SingleStoneBlock", {0, 0}));
        layout.props.emplace_back(tile({}, "SingleStoneBlock", {0, 4}));
    }
    // A broken wall nut shows the balloon that it held.
    layout.reaction = {SetSprite{.actor = "double", .sprite = "SingleStoneBlock", .part = ""},
                       Effect{"Effects/Hits/Stone", "double"},
                       SetSprite{.actor = "left", .sprite = "Candy_3", .part = ""},
                       Effect{"Effects/Hits/Stone", "left"},
                       SetSprite{.actor = "right", .sprite = "Candy_4", .part = ""},
                       Effect{"Effects/Hits/Stone", "right"}};
    // The odd balloon of the grid is red here.
    layout.grid = room == Room::Page ? ". . . . . / . 5 6 5 . / . . 5 . ." : ". . . / 5 6 5 / . 5 .";
    return layout;
}

// A wired balloon cannot move; a match frees it where it stands.
Layout wires(Room room) {
    Layout layout{.colour = Pink, .text = "helpVideo3"};
    if (room == Room::Popup) {
        layout.rows = 2;
        layout.row = 0;
        layout.props = {tile("wire", "WiredBlock", {0, 0})};
        layout.reaction = {Effect{"Effects/Hits/Wire", "wire"}, Hide{"wire"}};
        layout.stay = {at(0, 0)};
        return layout;
    }
    // The swap makes two matches: the line, and below it the odd balloon between two wired ones.
    layout.grid = "1 . . / 7 5 7 / 5 7 5";
    layout.props = {tile("wire", "WiredBlock", {1, 0}), tile("top", "WiredBlock", {0, 0}),
                    tile("left", "WiredBlock", {2, 0}), tile("right", "WiredBlock", {2, 2})};
    layout.reaction = {Effect{"Effects/Hits/Wire", {"wire", "left", "right"}}, Hide{{"wire", "left", "right"}}};
    layout.stay = {at(1, 0)};
    layout.alsoBurst = {at(1, 1)};
    return layout;
}

// Sticks stand between cells: a breakable one breaks beside a match, a plain one stays.
Layout sticks(Room room) {
    Layout layout{.colour = Yellow, .text = "helpVideo5"};
    const auto between = [](Actor actor, std::string_view sprite, CellPos cell) {
        Make stick = tile(actor, sprite, cell);
        stick.nudge = {0.5f, 0};
        return stick;
    };
    layout.props = {between("breakable", "stickBreakable", {1, 0}), between({}, "stick", {1, 1})};
    if (room == Room::Page) {
        for (const int row : {0, 2}) {
            layout.props.emplace_back(between({}, "stickBreakable", {row, 0}));
            layout.props.emplace_back(between({}, "stick", {row, 1}));
        }
    }
    layout.reaction = {Effect{"Effects/Hits/Bamboo", "breakable"}, Hide{"breakable"}};
    return layout;
}

// The special episode's jelly has a look of its own: the demonstration wears it while the board or the map beneath
// shows that episode, and the plain look anywhere else.
bool showsSpecialJelly() {
    if (GamePlay::instance) return !seasonSuffix().empty();
    return EpisodeScreenManager::instance && session().isSpecialEpisodeOpen;
}

Layout jelly(Room room) {
    const bool special = showsSpecialJelly();
    const std::string_view single = special ? "JellyC" : "Jelly";
    const std::string_view twofold = special ? "DoubleJellyC" : "DoubleJelly";
    Layout layout{.colour = Red, .text = "helpVideo2"};
    if (room == Room::Popup) {
        layout.rows = 2;
        layout.row = 0;
    }
    const auto floor = [](Actor actor, std::string_view sprite, CellPos cell) {
        Make jelly = tile(actor, sprite, cell);
        jelly.under = true;
        return jelly;
    };
    const int row = layout.row;
    layout.props = {floor("single", single, {row, 1}), floor("left", twofold, {row, 0}),
                    floor("right", twofold, {row, 2})};
    layout.reaction = {Effect{"Effects/Hits/Jelly", "single", {{"floor", std::string(single)}}}, Hide{"single"},
                       Effect{"Effects/Hits/Jelly", {"left", "right"}, {{"floor", std::string(twofold)}}},
                       SetSprite{.actor = "left", .sprite = single, .part = ""},
                       SetSprite{.actor = "right", .sprite = single, .part = ""}};
    return layout;
}

// The boss's goo on darts: a match beside them wipes a layer off.
Layout slime() {
    Layout layout{.colour = Pink, .text = "txtSlimeDemo"};
    layout.props = {Make{.actor = {}, .path = "Pieces/Dart", .cell = {0, 0}},
                    Make{.actor = {}, .path = "Pieces/Dart", .cell = {0, 1}},
                    Make{.actor = "bareDart", .path = "Pieces/Dart", .cell = {0, 2}},
                    Label{"bareDart", "counter", "2"},
                    Make{.actor = "thin", .path = "Cells/Sticky", .cell = {0, 0}},
                    Stage{"thin", 1},
                    Make{.actor = "thick", .path = "Cells/Sticky", .cell = {0, 1}}};
    layout.reaction = {Effect{"Effects/Hits/Goo", {"thin", "thick"}}, Hide{"thin"}, Stage{"thick", 1},
                       Label{"bareDart", "counter", "1"}};
    return layout;
}

Layout layoutOf(Blocker blocker, Room room) {
    switch (blocker) {
        case Blocker::WallNut: return wallNuts(room);
        case Blocker::Wire: return wires(room);
        case Blocker::Stick: return sticks(room);
        case Blocker::Jelly: return jelly(room);
        case Blocker::Slime: break;
    }
    return slime();
}

}  // namespace

DemoScript blocker(Blocker blocker, Room room) {
    Layout layout = layoutOf(blocker, room);
    const int middle = middleOf(layout);
    const Actor dragged = at(layout.row + 1, middle), odd = at(layout.row, middle);

    std::vector<DemoStep> steps{Text{layout.text}};
    std::ranges::move(layout.props, std::back_inserter(steps));
    steps.insert(steps.end(), {openCurtain(), Wait{look}, Swap{dragged, odd}});
    std::ranges::move(layout.reaction, std::back_inserter(steps));
    Cast burst(layout.alsoBurst);
    for (const Actor balloon : {at(layout.row, middle - 1), dragged, at(layout.row, middle + 1)}) {
        if (std::ranges::count_if(layout.stay, [&](const Actor& kept) { return kept.cell == balloon.cell; }) == 0) {
            burst.actors.push_back(balloon);
        }
    }
    steps.insert(steps.end(), {Pop{burst}, Wait{afterMatch}, closeCurtain(), Wait{look}});

    return {.rows = layout.rows,
            .columns = layout.columns,
            .grid = layout.grid.empty() ? gridOf(layout) : std::string(layout.grid),
            .steps = std::move(steps)};
}

}  // namespace puffmere::demos
