// The base of every popup's script, on the popup's root. docs/screens.md shows how to write one.
#pragma once

#include "core/panel.h"
#include "core/window_stack.h"

namespace puffmere {

class Popup : public Panel {
public:
    // Closes this popup, wherever it stands in the stack. A second call does nothing.
    void close() { windows().close(object()); }
    void closeOn(std::string_view button, const Press& how = {}) {
        onPress(button, [this] { close(); }, how);
    }

    // While true, the back key does not even close the gate.
    virtual bool ignoresBack() const { return false; }
    // What the back key does while this is the top popup.
    virtual void OnRemoveCalled() { close(); }
};

}  // namespace puffmere
