// The outlines that boards are cut from, as assets/levels/shapes.txt draws them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace puffmere::levels {

// Rows of '#' for a cell and '.' for a gap.
using Outline = std::vector<std::string>;

struct Shape {
    Outline outline;
    bool turnsOver = false;  // it also looks right upside down
};

using Shapes = std::map<std::string, Shape>;

Shapes parseShapes(std::string_view text);

// The shape as drawn, or upside down, or without a row or a column that only repeats its neighbour.
Outline vary(const Shape& shape, engine::Random& random);

}  // namespace puffmere::levels
