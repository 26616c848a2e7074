/*
 * Turns type names into readable ones for the error that a dead Ref throws, and keeps two Tracked
 * owners whose lives end when their reach starts over.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/event.h"
#include "engine/core/run_state.h"
#include "engine/core/type_name.h"

namespace engine {

std::string typeName(const std::type_info& type) {
    // The demangler allocates with malloc, hence std::free; on failure it gives null and the raw
    // name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

void throwDeadRef(const std::type_info& pointerType) {
    throw std::logic_error("used a " + typeName(pointerType) + " that is empty or gone");
}

// Outlasts a start-over of Reach::Run but not one of Reach::Process.
const Tracked* forever() {
    static PerRun<Tracked> owner(Reach::Process);
    return &*owner;
}

const Tracked* thisRun() {
    static PerRun<Tracked> owner;
    return &*owner;
}

}  // namespace engine
