/*
 * Builds both pictures as SVG text. For the contact sheet it boots the game on a temporary folder,
 * enters one level after another, saves a numbered screenshot of each and lays tiles over them,
 * which an outside program then turns into the final image. The plot needs no game: it gathers
 * percentages from the table in one pass and hands them to a panel for each chart, leaving the
 * writing to the caller.
 */
#include "campaign/pictures.h"

#include <fmt/format.h>

#include "campaign/jobs.h"
#include "drive/commands.h"
#include "engine/core/paths.h"
#include "engine/sdl/screenshot.h"
#include "engine/storage/safe_file.h"
#include "levels/plan.h"
#include "pack/host.h"

namespace puffmere::levels {
namespace {

// A level on the sheet: the screen down to the board's foot, at half size, over a caption.
constexpr int sheetColumns = 6;
// The shot is taller than its tile. The caption's rectangle covers it from 435 down to 480, and
// the 25 that hang over are hidden by the next row, drawn later, or cut off at the sheet's edge.
constexpr int tileWidth = 320, shotHeight = 480, shownHeight = 435, tileHeight = 455;

// Index 8 lands in column 2 of row 1, at 640, 455. The image is named by index alone, which must
// match the name the screenshot was saved under.
std::string tile(const Row& row, int index) {
    return fmt::format(
        R"svg(<g transform="translate({} {})"><image href="{}.png" width="{}" height="{}"/>)svg"
        R"(<rect y="{}" width="{}" height="{}" fill="#223"/><text x="4" y="{}" fill="#fff">{} {}</text></g>)",
        index % sheetColumns * tileWidth, index / sheetColumns * tileHeight, index, tileWidth, shotHeight, shownHeight,
        tileWidth, shotHeight - shownHeight, tileHeight - 5, row.id.name(), row.design.recipe);
}

// These must fit the 900 by 460 canvas in plotWinRates: the second panel starts at 35 + 230 = 265,
// and its labels stand at 265 + 160 + 18 = 443.
constexpr int plotLeft = 50, plotWidth = 820, plotHeight = 160, panelHeight = 230;

struct Series {
    std::vector<int> percents;
    const char* colour;
};

// Each point stands for `step` levels.
std::string panel(int index, std::string_view title, int step, int tick, std::initializer_list<Series> lines) {
    // The title sits above the panel's origin. The svg delimiter is needed because the text itself
    // contains a parenthesis followed by a quote.
    std::string svg = fmt::format(R"svg(<g transform="translate({} {})"><text y="-12" font-weight="bold">{}</text>)svg",
                                  plotLeft, 35 + index * panelHeight, title);
    // SVG counts y downwards, so 100 % is at 0 and 80 % at 160 * 20 / 100 = 32.
    for (int percent = 0; percent <= 100; percent += 20) {
        svg += fmt::format(
            R"(<path d="M0 {0}h{1}" stroke="#ddd"/><text x="-6" y="{0}" dy="4" text-anchor="end">{2} %</text>)",
            plotHeight * (100 - percent) / 100, plotWidth, percent);
    }
    // The first series sets the number of points, so the others need at least as many.
    const int points = static_cast<int>(lines.begin()->percents.size());
    // Labels use the same scale as the points: with 100 points of one level each, level 20 and the
    // point at index 19 both stand at x = 164.
    for (int level = tick; level <= points * step; level += tick) {
        svg += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle">{}</text>)", plotWidth * level / (points * step),
                           plotHeight + 18, level);
    }
    for (const auto& [percents, colour] : lines) {
        svg += fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="1.5" points=")", colour);
        for (int point = 0; point < points; ++point)
            svg += fmt::format("{},{} ", plotWidth * (point + 1) / points, plotHeight * (100 - percents[point]) / 100);
        svg += "\"/>\n";
    }
    return svg + "</g>\n";
}

}  // namespace

void drawContactSheet(const Campaign& campaign, std::span<const LevelId> levels, const std::filesystem::path& file) {
    const TemporaryFolder folder;
    // Comes before the first driver command, so that the preferences and progress set below go to
    // the temporary folder.
    setDataFolder(folder.path());
    setFileSyncing(false);
    for (const char* lesson : {"HelpPowerComboNormal", "HelpPowerComboBoss"})
        driver::run(fmt::format("pref {} int 1", lesson));
    driver::run(fmt::format("progress {}", standInLevel));

    const int count = static_cast<int>(levels.size());
    // Fewer than six levels narrow the sheet, and a last row that is not full still counts: 7
    // levels make 1920 by 910.
    std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" font-family="sans-serif" font-size="15">)",
        std::min(count, sheetColumns) * tileWidth, (count + sheetColumns - 1) / sheetColumns * tileHeight);
    for (int index = 0; index < count; ++index) {
        const Row& row = campaign.row(levels[index]);
        driver::enterLevel(standInLevel, driver::LevelFile{row.id.fileName(), campaign.documentOf(row)});
        // The board has to come to rest before it is photographed.
        driver::settle();
        saveScreenshot(folder.path() / fmt::format("{}.png", index));
        svg += tile(row, index);
    }
    // The sheet must lie beside the screenshots, since it refers to them by bare file name.
    pack::writeFile(folder.path() / "sheet.svg", svg + "</svg>");
    pack::run({"rsvg-convert", "-o", file, folder.path() / "sheet.svg"});
    Application::shutDown();
}

// Relies on the regular rows coming in order of number from 1: the first level of an episode opens
// an entry in `hardest`, and its last one closes the mean.
std::string plotWinRates(const Table& table) {
    constexpr int levelsShownSingly = 10 * levelsInEpisode;
    Series first{{}, "#2a6fdb"}, mean{{}, "#2a6fdb"}, hardest{{}, "#d9480f"};
    int sum = 0;
    for (const Row& row : table) {
        if (row.id.edition != Edition::Regular) continue;
        if (row.id.number <= levelsShownSingly) first.percents.push_back(row.winPercent);
        // 100 is the highest rate, so the first level's own rate replaces it at once or equals it.
        if (row.id.number % levelsInEpisode == 1) hardest.percents.push_back(100);
        hardest.percents.back() = std::min(hardest.percents.back(), row.winPercent);
        sum += row.winPercent;
        // The exchange also clears the sum for the next episode. An unfinished episode gets no
        // mean, and as `mean` goes first into its panel, it is not drawn at all.
        if (row.id.number % levelsInEpisode == 0) mean.percents.push_back(std::exchange(sum, 0) / levelsInEpisode);
    }
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="900" height="460" font-family="sans-serif" font-size="12">)"
           R"(<rect width="900" height="460" fill="#fff"/>)" +
           panel(0, "The bot's win rate, level by level in the first ten episodes", 1, levelsInEpisode, {first}) +
           panel(1, "The whole campaign: each episode's mean (blue) and its hardest level (orange)", levelsInEpisode,
                 500, {mean, hardest}) +
           "</svg>\n";
}

}  // namespace puffmere::levels
