// puffmere-pack: builds the game's content from its sources, and draws contact sheets of the art.
#include "pack/command_line.h"
#include "pack/contact_sheet.h"
#include "pack/steps.h"

// The function try block also covers what is thrown while the options are being set up, before
// runCommandLine begins. The value returned by the handler becomes the exit status.
int main(int argc, char** argv) try {
    using namespace pack;
    CLI::App app("Builds Puffmere's content from its sources.");
    app.require_subcommand(1);

    fs::path sources, output, state;
    CLI::App* build = app.add_subcommand("build", "Bring the built content up to date");
    build->add_option("sources", sources, "The assets folder")->required()->check(CLI::ExistingDirectory);
    build->add_option("output", output, "Where the content goes")->required();
    build->add_option("state", state, "Where to remember what was built")->required();
    // CLI11 calls this while it parses, once the paths above are filled in. They are captured by
    // reference, which holds because they outlive runCommandLine.
    build->callback([&] { buildAssets(sources, output, state, Cache::ofUser()); });

    ContactSheet sheet;
    CLI::App* preview = app.add_subcommand("preview", "Draw sprites side by side with their names");
    // This has to come before the add_option calls: only options added after it take the fields'
    // present values as the defaults that the help shows.
    preview->option_defaults()->always_capture_default();
    preview->add_option("sheets", sheet.sheets, "SVG sheets, or folders of them")->required()->check(CLI::ExistingPath);
    preview->add_option("-o,--output", sheet.output, "The PNG file to write");
    preview->add_option("--only", sheet.only, "Only the sprites whose names match this regular expression");
    preview->add_option("--background", sheet.background, "The colour behind the sprites");
    preview->add_option("--zoom", sheet.zoom, "Pixels to a design pixel")->check(CLI::PositiveNumber);
    preview->add_option("--width", sheet.width, "The picture's width in pixels")->check(CLI::PositiveNumber);
    preview->callback([&] { draw(sheet, Cache::ofUser()); });

    return runCommandLine(app, argc, argv);
} catch (...) {
    return pack::reportEscape("puffmere-pack");
}
