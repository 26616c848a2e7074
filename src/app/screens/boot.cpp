#include "app/screens/boot.h"

namespace puffmere {

void boot() {}  // PENDING(app)

}  // namespace puffmere
