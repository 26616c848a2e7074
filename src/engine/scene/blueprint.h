// Inside the engine: a template as it is kept after reading, with its includes and parameters resolved.
#pragma once

#include "engine/scene/templates.h"

namespace engine {

struct Blueprint {
    struct Part {
        const ComponentType* type = nullptr;
        std::shared_ptr<const Markup> markup;
        bool included = false;
    };

    std::string name;
    Placement placement;
    bool active = true;
    bool included = false;  // it came from another template, so the including one may change it
    std::vector<Part> components;
    std::vector<Blueprint> children;

    // Read once for each set of arguments. Whatever is wrong with it counts an error and is left out.
    static const Blueprint& of(std::string_view path, const TemplateArguments& arguments);

    // Puts the tree together, but runs none of its steps.
    Object& build(Object& parent) const;
};

}  // namespace engine
