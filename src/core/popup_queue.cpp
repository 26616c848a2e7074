/*
 * Runs the entry's action if it has one; otherwise opens its popup and calls setUp only if that
 * succeeded.
 */
#include "core/popup_queue.h"

#include "core/window_stack.h"

namespace puffmere {

void PopupQueue::run() const {
    if (!isPopup())
        action();
    else if (const Ref<Object> popup = windows().open(name); popup && setUp)
        setUp(*popup);
}

}  // namespace puffmere
