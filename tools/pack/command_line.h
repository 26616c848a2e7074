// How the programs of the tools run their command lines, and end when something escapes them.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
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

// For the last catch of a main that is one try block: names what escaped, even while the options were being set up,
// and gives the exit status of a failure. It prints with C's functions, which throw nothing.
inline int reportEscape(const char* program) noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unknown error\n", program);
    }
    return EXIT_FAILURE;
}

}  // namespace pack
