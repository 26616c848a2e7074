// Where a creator build takes its levels from: the editor's own files, a designer's folder on the test server, or the
// pack.
#pragma once

#include "level/document_choice.h"

namespace puffmere {

ChosenLevel creatorLevel();

}  // namespace puffmere
