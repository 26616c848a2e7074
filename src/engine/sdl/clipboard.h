// The desktop's clipboard. It needs an open window.
#pragma once

#include <string>

namespace engine {

void setClipboardText(const std::string& text);

}  // namespace engine
