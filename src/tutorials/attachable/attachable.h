// Tutorials and demonstrations that no level of the game starts. Each has a name under which a developer attaches it
// to a running level (the driver's `attach`, and the tests), and a level document whose board suits it.
#pragma once

#include "tutorials/runner/script.h"

namespace puffmere {

struct Attachable {
    std::string_view name;
    // A file of data/Attach/ in the content: the level document whose board it needs. Empty where any board will do.
    std::string_view board;
    // Starts it in the open level.
    std::function<void()> attach;
    // What the runner plays, where it is a tutorial of steps.
    Script (*script)() = nullptr;
};

// A row for a tutorial that the runner plays: named after its script.
Attachable attachableScript(Script (*script)(), std::string_view board);

// A constant of this type at namespace scope adds its rows to the registry.
struct Attachables {
    Attachables(std::initializer_list<Attachable> rows);
};

// Every row, by name.
std::vector<const Attachable*> attachables();
// Null if there is none of that name.
const Attachable* findAttachable(std::string_view name);

// The level number under which an attached board is played: one that starts no tutorial of its own.
inline constexpr int attachedLevel = 600;
// The text of its board's document, if it has one.
std::optional<std::string> boardDocumentOf(const Attachable& row);
// It is attached in the next level to open, at the moment when a level starts its own tutorial.
void attachWhenNextLevelStarts(const Attachable& row);

}  // namespace puffmere
