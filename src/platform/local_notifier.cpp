/*
 * Gives the program its notifier, through the port that holds it.
 */
#include "platform/local_notifier.h"

namespace puffmere {

Notifier& notifier() { return NotifierPort::get(); }

}  // namespace puffmere
