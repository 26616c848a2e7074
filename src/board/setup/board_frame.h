// The ground under the cells and the frame around them.
#pragma once

#include <string_view>

namespace puffmere {

struct BoardLayout;

// Every cell but a gap has a child of this name, whose Sprite is its ground.
inline constexpr std::string_view groundName = "BgBox";

void buildBoardFrame(const BoardLayout& layout);

}  // namespace puffmere
