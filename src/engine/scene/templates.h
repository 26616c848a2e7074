// Object templates, pools and scenes. docs/engine.md describes the file format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// A value for one of a template's parameters: {{"colour", 3}}.
struct TemplateArgument {
    TemplateArgument(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    TemplateArgument(std::string name, int value) : name(std::move(name)), value(std::to_string(value)) {}
    std::string name;
    std::string value;
};
using TemplateArguments = std::vector<TemplateArgument>;

bool hasTemplate(std::string_view path);
// Makes a template of that text, in place of any file. For tests.
void defineTemplate(std::string_view path, std::string_view xml);
// Reads and configures every template without creating anything, counting errors. Returns how many there are.
int checkTemplates();

// The template's placement is kept as the local one. A missing template counts an error and gives an empty object.
Object& instantiate(std::string_view path, Ref<Object> parent = {}, const TemplateArguments& arguments = {});

// As instantiate, but reusing an object that was despawned. Its root is placed and named as the template says;
// the rest is as it was left.
Object& spawn(std::string_view path, Ref<Object> parent = {}, const TemplateArguments& arguments = {});
// As instantiate, and the same in every way, but from an object that was despawned where one waits: each object and
// component of its tree comes back as a new individual with its template's fields, and goes through its steps from
// creation on. For a template whose components all copy as they stand; others are built anew each time.
Object& spawnAsNew(std::string_view path, Ref<Object> parent = {}, const TemplateArguments& arguments = {});
// Deactivates the object, stops its tweens and keeps it for the next spawn. One that was not spawned is destroyed.
void despawn(Target target);
// After that much game time, unless it has been despawned meanwhile.
void despawn(Target target, float delay);
bool isInPool(Target target);
// Pools keep what the game needed lately, not what it once needed most: every so often, what has waited in a pool
// since the last time is destroyed. The frame calls it.
inline constexpr double poolTrimSeconds = 120;  // of real time
void trimPools();

// At the end of the frame, replaces all objects but the kept ones by the children of the template "Scenes/<name>".
void loadScene(std::string_view name);
const std::string& currentScene();

}  // namespace engine
