// puffmere-sheets: draws the contact sheets of the whole game. See docs/content.md.
#include <CLI/CLI.hpp>
#include <deque>
#include <regex>

#include "drive/commands.h"
#include "engine/core/paths.h"
#include "engine/render/screen.h"
#include "engine/sdl/screenshot.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "pack/command_line.h"
#include "pack/host.h"
#include "platform/local_device.h"
#include "sheets/template_sheet.h"
#include "sheets/text_faults.h"
#include "sheets/tour.h"

namespace puffmere::sheets {
namespace {

namespace fs = std::filesystem;

// The window a tour is played in, how many shots stand side by side on its page, and the system
// language the game finds.
struct View {
    std::string_view name;
    Vec2 window;
    int columns;
    std::string_view language = "English";
};

constexpr Vec2 portrait{640, 960};
// The first view must stay the plain one, as films are drawn in that one alone.
constexpr View views[] = {
    {"portrait", portrait, 6},
    {"landscape", {1280, 720}, 4},
    {"tall", {540, 1170}, 8},
    {"german", portrait, 6, "German"},
    {"russian", portrait, 6, "Russian"},
    {"vietnamese", portrait, 6, "Vietnamese"},
    {"japanese", portrait, 6, "Japanese"},
};

// Shots of the game in rows, with their captions. Later pages are NAME-2.png and so on.
class Album {
public:
    Album(const View& view, fs::path file) : view_(view), file_(std::move(file)) {}

    // With `keep`, the shot is also kept whole in that file.
    void add(const std::string& caption, const fs::path& keep = {}) {
        constexpr int gap = 6, captionBaseline = 15;
        // Numbers start again on each page and overwrite the shots of the last one. The drawing
        // refers to them by bare name, so it has to lie in the same folder.
        const fs::path shot = shots_.path() / fmt::format("{}.png", count_);
        saveScreenshot(shot);
        // Copied at once, because a later page reuses the numbered file.
        if (!keep.empty()) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
        const glm::ivec2 tile = tileSize();
        // With 6 columns of portrait shots a tile is 336 by 526, so shot 7 goes to column 1 and
        // row 1, at 336 and 526, and is drawn 330 wide and 504 high. The CDATA lets a caption hold
        // "<" and "&" unescaped.
        svg_ += fmt::format(R"svg(<g transform="translate({} {})"><image href="{}.png" width="{}" height="{}"/>)svg"
                            R"(<text y="{}" fill="#fff"><![CDATA[{}]]></text></g>)",
                            count_ % view_.columns * tile.x, count_ / view_.columns * tile.y, count_, tile.x - gap,
                            tile.y - captionHeight, tile.y - captionHeight + captionBaseline, caption);
        if (++count_ == shotsOnPage) finishPage();
    }

    void finishPage() {
        // A last page that was just filled has already been written, so the closing call adds no
        // empty one.
        if (count_ == 0) return;
        // Takes the count and resets it for the next page in one step. The division rounds up: 7
        // shots in 6 columns need 2 rows.
        const int rows = (std::exchange(count_, 0) + view_.columns - 1) / view_.columns;
        const fs::path drawing = shots_.path() / "page.svg";
        pack::writeFile(drawing, fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" )"
                                             R"(font-family="sans-serif" font-size="15">{}</svg>)",
                                             pageWidth, rows * tileSize().y, std::exchange(svg_, {})));
        fs::path file = file_;
        // Built from the first name each time, so the third page is NAME-3.png and not
        // NAME-2-3.png.
        if (++pages_ > 1) file.replace_filename(fmt::format("{}-{}.png", file.stem().string(), pages_));
        pack::run({"rsvg-convert", "--background-color", "#223", "-o", file, drawing});
    }

private:
    // The width divides evenly by the 3, 4, 6 and 8 columns in use, and 24 shots fill whole rows
    // with each of them.
    static constexpr int pageWidth = 2016, captionHeight = 22, shotsOnPage = 24;

    // The shot scaled to the column's width, with room for the caption below: 640 by 960 in 6
    // columns gives 336 by 504, plus 22.
    glm::ivec2 tileSize() const {
        const int width = pageWidth / view_.columns;  // whole pixels
        const Vec2 shot = view_.window / view_.window.x * static_cast<float>(width);
        return glm::ivec2(shot) + glm::ivec2(0, captionHeight);
    }

    View view_;
    fs::path file_;
    TemporaryFolder shots_;
    std::string svg_;
    int count_ = 0;
    int pages_ = 0;
};

// Window and language are set before the tour starts the walk. If it gets stuck, the screen where
// it stopped becomes the last shot and the page is still written, and then the error goes on to
// the caller so that the run fails.
void drawTour(const std::string& tour, const View& view, const fs::path& file) {
    Screen::setWindowSize(view.window);
    DevicePort::local().systemLanguage = view.language;
    Album album(view, file);
    try {
        walk(tour, [&](const std::string& caption) { album.add(caption); });
    } catch (const std::exception&) {
        album.add("stuck here");
        album.finishPage();
        throw;
    }
    album.finishPage();
}

// Every look of a tour in every language, with what keeps each text from being read: a sheet a language in the
// folder NAME, each shot whole in a folder of its language there, and the faults in NAME.txt. The language changes at
// each look, as the language popup changes it; with `from`, the game starts in that language and keeps it, as a
// player's does, for the texts that a screen puts together as it opens.
void checkLanguages(const std::string& tour, Vec2 window, std::optional<Language> from, const fs::path& file) {
    Screen::setWindowSize(window);
    if (from) DevicePort::local().systemLanguage = from->systemName;
    // The span points into the parameter `from` or at the full list, both of which outlast its use
    // here.
    const std::span<const Language> languages =
        from ? std::span<const Language>(&*from, 1) : std::span<const Language>(locals);
    const fs::path folder = fs::path(file).replace_extension();
    fs::create_directories(folder);
    // A deque builds its elements in place and does not move them as it grows, so an album, with
    // its temporary folder, need not be movable.
    std::deque<Album> albums;
    for (const Language& language : languages) {
        fs::create_directories(folder / language.code);
        albums.emplace_back(View{"", window, window.x > window.y ? 3 : 4},
                            folder / fmt::format("{}.png", language.code));
    }
    std::string faults;
    int count = 0, shot = 0;
    const auto look = [&](const std::string& caption) {
        // Remembered so that the tour goes on in the language it was in before the look.
        const Locales before = localeManager().currentLocale();
        for (size_t index = 0; index < languages.size(); ++index) {
            if (!from) localeManager().ChangeLocale(languages[index].locale);
            const std::string code(languages[index].code);
            // The number keeps equal captions apart and the files in order: look 3 with the
            // caption "Shop: open" is kept as 003-Shop--open.png.
            std::string name = fmt::format("{:03} {}", shot, caption);
            std::ranges::replace_if(name, [](char letter) { return !std::isalnum(letter); }, '-');
            albums[index].add(caption, folder / code / (name + ".png"));
            // A build that keeps its own shape, as the level editor's does, may not take the window's.
            const std::vector<TextFault> found = textFaults(driver::run("ui"), Screen::size());
            for (const TextFault& fault : found)
                faults += fmt::format("{} | {} | {}\n", caption, code, describe(fault));
            count += static_cast<int>(found.size());
        }
        if (!from) localeManager().ChangeLocale(before);
        // Counted once per look and not per language, so the same number means the same screen in
        // each language's folder.
        ++shot;
    };
    try {
        walk(tour, look);
    } catch (const std::exception& error) {
        // Unlike in drawTour the error ends here: it becomes a line of the report, and the sheets
        // and faults gathered up to then are still written. The printed count covers text faults
        // only.
        faults += fmt::format("stuck: {}\n", error.what());
    }
    for (Album& album : albums) album.finishPage();
    pack::writeFile(fs::path(file).replace_extension(".txt"), faults);
    fmt::print("{}: {} faults\n", file.stem().string(), count);
}

using Sheets = std::map<std::string, std::function<void(const fs::path& file)>>;

// Maps each sheet's name to the function that draws it. Building the map draws nothing, so
// drawMatching can use it just for the names, while the process that draws looks up its one entry.
Sheets allSheets() {
    Sheets sheets;
    for (const auto& [name, layOut] : {std::pair{"pieces", &layOutPieces}, {"cells", &layOutCellsAndCreatures}}) {
        sheets[name] = [layOut](const fs::path& file) {
            layOut();
            saveScreenshot(file);
        };
    }
    for (const std::string& tour : tourNames()) {
        // A film gets the first view only, and the line below keeps it out of the language sheets.
        for (const View& view : std::span(views, isFilm(tour) ? 1 : std::size(views)))
            sheets[fmt::format("{}-{}", tour, view.name)] = std::bind_front(drawTour, tour, view);
        if (isFilm(tour)) continue;
        // A tall phone held either way.
        for (const auto& [shape, window] : {std::pair{"tall", Vec2{640, 1136}}, {"wide", Vec2{1136, 640}}}) {
            // Without a language one run switches through all of them at each look. The sheets
            // below start the game in a single language instead.
            sheets[fmt::format("{}-languages-{}", tour, shape)] =
                std::bind_front(checkLanguages, tour, window, std::nullopt);
            for (const Language& language : locals)
                sheets[fmt::format("{}-in-{}-{}", tour, language.code, shape)] =
                    std::bind_front(checkLanguages, tour, window, language);
        }
    }
    return sheets;
}

void drawHere(const std::string& name, const fs::path& folder) {
    const TemporaryFolder data;
    // Set before the sheet is drawn, so that the game starts from an empty folder and parallel
    // processes do not share one.
    setDataFolder(data.path());
    setFileSyncing(false);
    const fs::path file = folder / (name + ".png");
    // The name must be exact here: at() throws for one that is not in the map.
    allSheets().at(name)(file);
    // Shut down before the errors are counted, so that those from closing count too, and while the
    // data folder still exists.
    Application::shutDown();
    if (errorCount() > 0) driver::fail("{}: the game counted {} errors", name, errorCount());
}

// One game lives in one process, so this program starts itself for each sheet.
void drawMatching(const std::regex& pattern, const fs::path& folder) {
    std::vector<std::string> names;
    // The pattern may match anywhere in the name, so "shop" picks each sheet with shop in it, and
    // an empty pattern picks them all.
    for (const auto& [name, draw] : allSheets())
        if (std::regex_search(name, pattern)) names.push_back(name);
    if (names.empty()) driver::fail("no sheet has such a name");
    fs::create_directories(folder);
    // The link leads to the running program itself, whatever path or working directory it was
    // started with.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    pack::inParallel(names.size(), [&](size_t index) {
        pack::run({program, "--here", "--output", folder, names[index]});
        fmt::print("{}\n", (folder / (names[index] + ".png")).string());
    });
}

}  // namespace
}  // namespace puffmere::sheets

// The try spans the whole function, so a malformed pattern, a failed sheet and any other exception
// end in reportEscape, whose result is the exit code.
int main(int argc, char** argv) try {
    std::string pattern;
    std::string folder = "contact-sheets";
    bool here = false;

    CLI::App app("Draws contact sheets of Puffmere's pieces, screens, popups and effects.");
    app.add_option("names", pattern, "A regular expression that a sheet's name must contain, such as shop or german");
    app.add_option("-o,--output", folder, "The folder for the pictures")->capture_default_str();
    app.add_flag("--here", here, "Draw the one sheet of exactly that name, in this process");
    // This macro returns from main by itself after a help request or a bad option.
    CLI11_PARSE(app, argc, argv);

    // The same argument is an exact name with --here and a regular expression without it.
    here ? puffmere::sheets::drawHere(pattern, folder) : puffmere::sheets::drawMatching(std::regex(pattern), folder);
    return EXIT_SUCCESS;
} catch (...) {
    return pack::reportEscape("puffmere-sheets");
}
