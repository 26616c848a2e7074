// The version of the program that is running: the one it was built as, unless a tool runs it as another.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string_view appVersion();
void setAppVersion(std::string version);

}  // namespace engine
