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

        // For a type that is copied as it stands.
        const Component& preparedCopy() const;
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
    // Whether every component of the tree is of a type that a copy can be made equal to its template's.
    bool copiesAsItStands() const;
    // Whether a tree that it built still has its shape: the same children, and the same types of components in the
    // same order, besides the root's last `added`.
    bool shapes(const Object& tree, size_t added = 0) const;
    // Makes such a tree, of a template that copies as it stands, what build would make, under that parent, but runs
    // none of its steps: every object and component in it a new individual.
    void rebuild(Object& tree, Object& parent) const;
};

}  // namespace engine
