// puffmere-levels: plans the campaign, and expands its table into level documents. See docs/levels.md.
#include <CLI/CLI.hpp>
#include <iostream>

#include "levels/campaign.h"

int main(int argc, char** argv) {
    using puffmere::levels::Campaign;
    CLI::App app("Makes Puffmere's levels.");
    app.require_subcommand(1);

    std::filesystem::path sources, content;
    CLI::App* plan = app.add_subcommand("plan", "Write a new table, in which nothing has been measured");
    plan->callback([&] { Campaign(sources, true).saveTable(); });

    CLI::App* expand = app.add_subcommand("expand", "Write the documents and the tables that the game reads");
    expand->callback([&] { Campaign(sources).expand(content); });

    for (CLI::App* command : {plan, expand})
        command->add_option("sources", sources, "The folder of the levels")->required()->check(CLI::ExistingDirectory);
    expand->add_option("content", content, "The game's content folder")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
