// Inside the engine: a template as it is kept after reading, with its includes and parameters resolved.
#pragma once

#include "engine/scene/templates.h"

namespace engine {

struct Blueprint {
    struct Part {
        const ComponentType* type = nullptr;
        std::shared_ptr<const Markup> markup;
        bool included = false;
        // A component of a type that is copied as it stands is configured once in a run, and each build copies it:
        // reading the markup again, as a burst of effects did for every particle system, cost more than the copy.
        mutable std::shared_ptr<const Component> prepared;
        mutable int preparedInRun = -1;
    };

    std::string name;
    Placement placement;
    bool active = true;
    bool included = false;  // it came from another template, so the including one may change it
    std::vector<Part> components;
    std::vector<Blueprint> children;

    // Read once for each set of arguments, and kept while it is used. Whatever is wrong with it counts an error and
    // is left out.
    static std::shared_ptr<const Blueprint> of(std::string_view path, const TemplateArguments& arguments);
    // Lets go of the templates, read and expanded, that nobody asked for over the last few times and nobody holds, so
    // that a long run keeps what recent levels needed rather than everything that it ever met. Those that a test
    // defined stay.
    static void releaseUnused();
    // How many are kept, read and expanded.
    static std::pair<size_t, size_t> keptCount();

    // Puts the tree together, but runs none of its steps.
    Object& build(Object& parent) const;
};

}  // namespace engine
