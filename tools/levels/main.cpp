// puffmere-levels: plans the campaign, and expands its table into level documents. See docs/levels.md.
#include "levels/campaign.h"
#include "pack/command_line.h"

int main(int argc, char** argv) try {
    using puffmere::levels::Campaign;
    CLI::App app("Makes Puffmere's levels.");
    // Exactly one of the two commands must be given.
    app.require_subcommand(1);

    // The callbacks hold these by reference and run while the command line is parsed, after the
    // options are read, so both must outlive the parse.
    std::filesystem::path sources, content;
    CLI::App* plan = app.add_subcommand("plan", "Write a new table, in which nothing has been measured");
    plan->callback([&] { Campaign(sources, true).saveTable(); });

    CLI::App* expand = app.add_subcommand("expand", "Write the documents and the tables that the game reads");
    expand->callback([&] { Campaign(sources).expand(content); });

    for (CLI::App* command : {plan, expand})
        command->add_option("sources", sources, "The folder of the levels")->required()->check(CLI::ExistingDirectory);
    // Unlike sources, this folder is not checked for existence here.
    expand->add_option("content", content, "The game's content folder")->required();

    return pack::runCommandLine(app, argc, argv);
} catch (...) {
    return pack::reportEscape("puffmere-levels");
}
