// Every level button that the map shows between its top bar and its bottom row takes a touch anywhere on its face:
// no side button, friend's frame or other control of the map stands over one, wherever the map rests.
#include "engine/core/paths.h"
#include "map/map_fixture.h"
#include "map/scenery/landscape.h"

namespace puffmere {
namespace {

using testing::IsEmpty;

bool isLevelButton(const std::string& path) {
    const size_t name = path.rfind('/');
    return path.find("/LevelContainer/") != std::string::npos && path.compare(name + 1, 6, "Level-") == 0;
}

// The part of the screen between the top bar and the bottom row, where the map's buttons are to be pressed; what
// scrolls under the bars is pressed once it has been scrolled out from under them.
std::pair<float, float> openBand(const Json& buttons, float height) {
    float top = 0, bottom = height;
    for (const Json& button : buttons) {
        const std::string path = button["path"];
        const float y = button["rect"][1], h = button["rect"][3];
        if (path.ends_with("/EnergyRoot") || path.ends_with("/btn-Coins")) top = std::max(top, y + h);
        if (path.find("/BottomButtons/") != std::string::npos || path.ends_with("/btn-spotad") ||
            path.find("BannerBG") != std::string::npos)
            bottom = std::min(bottom, y);
    }
    return {top, bottom};
}

// Each level button in the open part of the screen that something else takes touches from, with what takes them.
std::vector<std::string> levelsNotReached(const Json& buttons, Vec2 screen) {
    const auto [top, bottom] = openBand(buttons, screen.y);
    std::vector<std::string> faults;
    int seen = 0;
    for (const Json& button : buttons) {
        const std::string path = button["path"];
        if (!isLevelButton(path)) continue;
        const float x = button["rect"][0], y = button["rect"][1], w = button["rect"][2], h = button["rect"][3];
        if (x < 0 || x + w > screen.x || y < top || y + h > bottom) continue;
        ++seen;
        for (const Json& part : button.value("coveredParts", Json::array()))
            faults.push_back(fmt::format("{} under {} ({})", path.substr(path.rfind('/') + 1),
                                         std::string(part["path"]), part["share"].dump()));
    }
    EXPECT_GE(seen, 1) << "no level button in the open part of the screen";
    return faults;
}

// Each friend's frame in the open part of the screen that a side button passes over, with that button.
std::vector<std::string> framesUnderSideButtons(const Json& buttons, Vec2 screen) {
    const auto [top, bottom] = openBand(buttons, screen.y);
    std::vector<std::string> faults;
    for (const Json& button : buttons) {
        const std::string path = button["path"];
        if (path.find("/FriendContainer/") == std::string::npos) continue;
        const float y = button["rect"][1], h = button["rect"][3];
        if (y < top || y + h > bottom) continue;
        for (const Json& part : button.value("coveredParts", Json::array()))
            if (std::string(part["path"]).find("Column/") != std::string::npos)
                faults.push_back(
                    fmt::format("{} under {}", path.substr(path.rfind('/') + 1), std::string(part["path"])));
    }
    return faults;
}

int sideButtons(const Json& buttons) {
    return static_cast<int>(std::ranges::count_if(buttons, [](const Json& button) {
        const std::string path = button["path"];
        return path.find("Column/") != std::string::npos && path.ends_with("/btn-offer");
    }));
}

// Players at a few places of the map, with friends on the levels around theirs, two of them on one level and one on
// the player's own, and the side buttons that their progress brings (the tournaments from level 30 on); on a phone,
// a tall phone, a tablet and a landscape screen; with the map at rest on the player's level and dragged either way.
TEST(LevelReach, EveryLevelButtonThatTheMapShowsTakesATouchAllOverItsFace) {
    const std::array<Vec2, 4> screens{Vec2(640, 960), Vec2(1080, 1920), Vec2(768, 1024), Vec2(1280, 720)};
    constexpr std::array<float, 3> drags{0, 0.3f, -0.3f};
    for (const auto [level, besideTheLevels] : {std::pair{7, 1}, {29, 3}, {46, 5}, {118, 5}, {300, 5}}) {
        std::string script = fmt::format("login me Me\nprogress {}\n", level);
        int friends = 0;
        for (int at = level - 4; at <= level + 5; ++at)
            for (int count = at == level + 2 ? 2 : 1; count > 0; --count)
                script += fmt::format("social friend f{0} Friend{0} --level {1}\n", ++friends, at);
        script += "episode normal\nwait 3\n";
        for (const Vec2 screen : screens) {
            // A turn of the screen brings the map back to the player's level.
            const Vec2 turned = screen.x > screen.y ? Vec2(640, 960) : Vec2(1280, 720);
            script +=
                fmt::format("resize {} {}\nwait 2\nresize {} {}\nwait 2\n", turned.x, turned.y, screen.x, screen.y);
            for (const float drag : drags) {
                const Vec2 from = screen * Vec2(0.5f, 0.55f);
                if (drag != 0)
                    script +=
                        fmt::format("drag {} {} {} {} 0.4\nwait 3\n", from.x, from.y, from.x, from.y + drag * screen.y);
                script += "ui\n";
            }
        }
        const TemporaryFolder data;
        std::vector<Json> looks;
        for (const Json& answer : driveProgram(data.path(), script))
            if (answer.contains("buttons")) looks.push_back(answer["buttons"]);
        ASSERT_EQ(looks.size(), screens.size() * drags.size());
        for (size_t look = 0; look < looks.size(); ++look) {
            const Vec2 screen = screens[look / drags.size()];
            SCOPED_TRACE(
                fmt::format("level {}, {} x {}, dragged {}", level, screen.x, screen.y, drags[look % drags.size()]));
            EXPECT_EQ(sideButtons(looks[look]), besideTheLevels);
            EXPECT_THAT(levelsNotReached(looks[look], screen), IsEmpty());
        }
    }
}

// A friend's frame beside a level near the side of the map stands where the side buttons never pass over it, when the
// road leaves such a place clear of the levels and the other frames: here the frame of level 49, near the left side,
// has room below it towards the middle, where it stood under the tournaments' buttons.
TEST(LevelReach, AFriendsFrameStandsClearOfTheSideButtonsWhereTheRoadLeavesRoom) {
    std::string script = "login me Me\nprogress 46\n";
    for (const int level : {45, 49}) script += fmt::format("social friend f{0} Friend{0} --level {0}\n", level);
    script += "episode normal\nwait 3\n";
    const std::array<Vec2, 2> screens{Vec2(640, 960), Vec2(1080, 1920)};
    for (const Vec2 screen : screens) {
        script += fmt::format("resize {} {}\nwait 2\n", screen.x, screen.y);
        const Vec2 from = screen * Vec2(0.5f, 0.55f);
        script +=
            fmt::format("ui\ndrag {} {} {} {} 0.4\nwait 3\nui\n", from.x, from.y, from.x, from.y + 0.2f * screen.y);
    }
    const TemporaryFolder data;
    std::vector<Json> looks;
    for (const Json& answer : driveProgram(data.path(), script))
        if (answer.contains("buttons")) looks.push_back(answer["buttons"]);
    ASSERT_EQ(looks.size(), 2 * screens.size());
    for (size_t look = 0; look < looks.size(); ++look) {
        SCOPED_TRACE(fmt::format("look {}", look));
        EXPECT_THAT(framesUnderSideButtons(looks[look], screens[look / 2]), IsEmpty());
    }
}

// Where the road of every landscape puts its fifteen level buttons: clear of each other, and no further from the middle
// of the map than the side buttons leave room for on every screen, whatever its shape.
TEST(LevelReachOfRoads, EveryLandKeepsItsButtonsApartAndWithinTheMiddleOfTheMap) {
    // A button's centre, in the map's units from its middle: on a phone of 9 by 16, where the side buttons take the
    // most of the map's width, the columns end 196 from the middle, and a button is 80 wide.
    constexpr float reach = 196 - 40 - 6;
    const Vec2 button(80, 84);
    bootGame();
    // The level tournament's own land carries ten at most, on a map whose columns hold the lives, the coins and the
    // button that removes the adverts alone, above its levels.
    struct Land {
        const char* name;
        int buttons = 15;
        bool besideColumns = true;
    };
    for (const auto [land, count, besideColumns] :
         {Land{"Meadow"}, Land{"Beach"}, Land{"Woods"}, Land{"Peaks"}, Land{"Sweets"}, Land{"Canyon"}, Land{"Jungle"},
          Land{"Glade"}, Land{"Fair"}, Land{"Sweetheart"}, Land{"Sky", 10, false}}) {
        const Object& scenery = instantiate(fmt::format("Map/Lands/{}", land));
        std::vector<Vec2> stops;
        for (int index = 0; index < count; ++index) stops.push_back(scenery.get<Landscape>().stop(index, count));
        for (size_t one = 0; one < stops.size(); ++one) {
            if (besideColumns) EXPECT_LE(std::abs(stops[one].x), reach) << land << " " << one + 1;
            for (size_t other = 0; other < stops.size(); ++other) {
                // The nearest point of the other's box to the middle of this one's round face lies outside the face.
                const Rect box = Rect::around(stops[other], button);
                const Vec2 nearest = glm::clamp(stops[one], box.min, box.max);
                if (other != one)
                    EXPECT_GE(glm::length((nearest - stops[one]) / (button / 2.f)), 1) << land << " " << one + 1;
            }
        }
    }
}

}  // namespace
}  // namespace puffmere
