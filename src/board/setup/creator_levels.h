// Where a creator build takes its levels from: the editor's own files, a designer's folder on the test server, or the
// pack.
#pragma once

#include "board/setup/document_choice.h"
#include "engine/routine/routine.h"

namespace puffmere {

// A level from the test server is only there once it has been fetched.
ChosenLevel creatorLevel();

bool usesTestServer();
engine::Routine fetchFromTestServer();

}  // namespace puffmere
