// How the build-time programs run their command lines.
#pragma once

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

namespace pack {

// Parses the command line and runs the chosen subcommand. A command line that is wrong gets CLI11's own answer; a
// failure of the work is printed, and the program ends with 1.
inline int runCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace pack
