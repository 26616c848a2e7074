// Draws sprites side by side with their names, for their artist to look at.
#pragma once

#include "pack/cache.h"

namespace pack {

struct ContactSheet {
    std::vector<fs::path> sheets;  // Files or folders, all under one art folder.
    fs::path output = "preview.png";
    std::string only;  // A regular expression that names must contain.
    std::string background = "#5566b8";
    double zoom = 1;
    int width = 1560;
};

void draw(const ContactSheet& request, const Cache& cache);

}  // namespace pack
