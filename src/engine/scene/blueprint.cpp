/*
 * Turns XML templates into blueprints, and blueprints into trees of objects. Blueprint::of fills
 * the arguments into a template's markup and reads its elements recursively into children and
 * components; an included template is expanded in place, then altered by the element that includes
 * it. Blueprint::build makes a new tree from the result, while shapes and rebuild let an existing
 * tree be used again. Parsed sources and expanded blueprints are kept in two caches, which
 * releaseUnused ages and thins out.
 */
#include "engine/scene/blueprint.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/scene/lifecycle.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The outermost template has depth 0 and each include adds one. Without a limit, a template that
// includes itself would recurse until the stack overflows.
constexpr int deepestInclude = 16;

// Made on first use, so that components can register during static initialisation, before the
// globals of this file exist.
std::map<std::string, const ComponentType*, std::less<>>& componentTypes() {
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}

// What nobody asked for over this many releases in a row goes: the popups and screens that every level opens come
// back after a minute or two, and reading and expanding them again each time cost more than all the rest of them.
constexpr int idleReleasesKept = 2;

// A template file as read, or as a test defined it.
struct Source {
    Markup markup;
    bool defined = false;
    int idleReleases = 0;  // since it was last asked for
};
std::map<std::string, Source, std::less<>> sources;

struct Expanded {
    std::shared_ptr<const Blueprint> blueprint;
    int idleReleases = 0;
};
std::unordered_map<std::string, Expanded> expanded;

// Prepared components hold what a run may replace, such as the sprites that they show.
int runNumber = 0;
// Raising the number makes every prepared copy out of date at once; preparedCopy makes each anew
// when it is next needed.
const StartsOver preparedStartOver{[] { ++runNumber; }};

// A test's own templates are gone with its process.
const StartsOver definedStartOver{[] {
                                      std::erase_if(sources, [](const auto& entry) { return entry.second.defined; });
                                      expanded.clear();
                                  },
                                  Reach::Process};

fs::path templateFolder() { return contentFolder() / "templates"; }
fs::path fileOf(std::string_view path) { return templateFolder() / (std::string(path) + ".xml"); }

// The pointer stays good while other templates are loaded, since a map does not move its entries;
// erasing or redefining this one ends that. A file that fails to load is not remembered, so the
// next call tries again.
const Markup* sourceOf(std::string_view path) {
    if (const auto known = sources.find(path); known != sources.end()) {
        known->second.idleReleases = 0;
        return &known->second.markup;
    }
    auto markup = Markup::load(fileOf(path));
    return markup ? &sources.emplace(path, Source{.markup = std::move(*markup)}).first->second.markup : nullptr;
}

bool isParameter(const Markup& element) { return element.tag == "Param"; }

// Data belongs to the component around it: <item> is data unless a component of that name is
// registered, and <Item> never is. The cast is needed because islower is undefined for negative
// characters.
bool isData(const Markup& element) {
    return std::islower(static_cast<unsigned char>(element.tag.front())) && !componentTypes().contains(element.tag);
}

bool declares(const Markup& source, std::string_view parameter) {
    return std::ranges::any_of(
        source.children, [&](const Markup& child) { return isParameter(child) && child.get("name") == parameter; });
}

// The search goes on behind the inserted value, so a value that holds the pattern cannot loop:
// with "{w}" replaced by "{w}1", the text "{w}-{w}" becomes "{w}1-{w}1" and the search ends.
void replaceAll(std::string& text, std::string_view pattern, std::string_view value) {
    for (size_t at = text.find(pattern); at != text.npos; at = text.find(pattern, at + value.size()))
        text.replace(at, pattern.size(), value);
}

void substitute(Markup& element, std::string_view pattern, std::string_view value) {
    replaceAll(element.text, pattern, value);
    for (auto& attribute : element.attributes) replaceAll(attribute.value, pattern, value);
    for (auto& child : element.children) substitute(child, pattern, value);
}

// Works on a copy, as the source is kept for other arguments. With a parameter w whose default is
// 10, "{w} 20" becomes "10 20", or "30 20" if w is given as 30. Parameters are filled in one after
// another, so a value may itself hold the placeholder of a later one.
Markup withArguments(const Markup& source, const TemplateArguments& arguments) {
    for (const auto& argument : arguments)
        if (!declares(source, argument.name)) source.complain("has no parameter " + argument.name);

    Markup filled = source;
    std::erase_if(filled.children, isParameter);
    for (const Markup& parameter : source.children) {
        if (!isParameter(parameter)) continue;
        const std::string name = parameter.get("name");
        const auto given = std::ranges::find(arguments, name, &TemplateArgument::name);
        if (given == arguments.end() && !parameter.has("default")) parameter.complain("needs a value for " + name);
        substitute(filled, "{" + name + "}", given != arguments.end() ? given->value : parameter.get("default"));
    }
    return filled;
}

// The mark lets later elements change what an include brought in. Parts without it are never
// matched, so two components of one type written side by side in a template stay two.
void markIncluded(Blueprint& blueprint) {
    for (auto& component : blueprint.components) component.included = true;
    for (auto& child : blueprint.children) {
        child.included = true;
        markIncluded(child);
    }
}

void readAnchor(const Markup& element, Placement& placement) {
    std::string text;
    if (!element.read("anchor", text)) return;
    std::vector<float> n{0, 0, 1, 1};
    if (text != "fill" && (!parseValue(text, n) || (n.size() != 2 && n.size() != 4)))
        return element.complain("anchor takes two or four numbers, or \"fill\"");
    placement.anchorMin = {n[0], n[1]};
    // Two numbers serve as both corners: "0.5 1" gives (0.5, 1) twice, while "0 0 1 0.5" gives (0,
    // 0) and (1, 0.5). For "fill" the initial 0 0 1 1 stands.
    placement.anchorMax = {n[n.size() - 2], n.back()};
}

// Must come before addComponent, which hands every attribute that is still unread to the
// component.
void readPlacement(const Markup& element, Blueprint& object) {
    element.read("pos", object.placement.position);
    element.read("scale", object.placement.scale);
    element.read("rotation", object.placement.rotation);
    element.read("size", object.placement.size);
    element.read("pivot", object.placement.pivot);
    element.read("opacity", object.placement.opacity);
    element.read("layer", object.placement.layer);
    element.read("active", object.active);
    readAnchor(element, object.placement);
}

// The component that an element stands for: the attributes that its object has not taken, and its data.
void addComponent(const Markup& element, Blueprint& object) {
    const auto type = componentTypes().find(element.tag);
    if (type == componentTypes().end()) return element.complain("no such component");

    // An included component of the same type is changed, not doubled. Its markup is the base and
    // the new attributes go over it: a="1" b="2" followed by b="3" gives a="1" b="3".
    const auto existing = std::ranges::find_if(
        object.components, [&](const auto& part) { return part.included && part.type == type->second; });
    Markup markup = existing != object.components.end() ? *existing->markup : Markup{.tag = element.tag};
    markup.origin = element.origin;
    if (!element.text.empty()) markup.text = element.text;
    for (const auto& attribute : element.attributes)
        if (!attribute.wasRead) markup.set(attribute.name, attribute.value);
    // Data is replaced as a whole: a single data child drops all the inherited ones, and none
    // leaves them as they were.
    if (std::ranges::any_of(element.children, isData)) markup.children.clear();
    std::ranges::copy_if(element.children, std::back_inserter(markup.children), isData);

    // The included mark of an existing part stays, so a further element of this type changes the
    // same part again.
    auto& part = existing != object.components.end() ? *existing : object.components.emplace_back();
    part.type = type->second;
    part.markup = std::make_shared<const Markup>(std::move(markup));
}

// The included child that an element changes, or else a new one.
Blueprint* childFor(const Markup& element, Blueprint& parent, std::string_view path) {
    const size_t slash = path.find('/');
    const bool last = slash == path.npos;
    const std::string_view name = path.substr(0, slash);
    // Takes one step of the path per call: "Panel/Title" finds Panel here and looks for Title
    // inside it. Any child will do on the way, but the last step only matches an included one;
    // otherwise a new child is added, even beside another of that name.
    for (Blueprint& child : parent.children) {
        if (child.name != name) continue;
        if (!last) return childFor(element, child, path.substr(slash + 1));
        if (child.included) return &child;
    }
    // The pointer holds only until the parent gets another child, so the caller has to finish with
    // it before reading the next element.
    if (last) return &parent.children.emplace_back(Blueprint{.name = std::string(name)});
    element.complain(fmt::format("there is no child \"{}\" to reach into", name));
    return nullptr;
}

Blueprint expand(std::string_view path, const TemplateArguments& arguments, int depth);

void include(const Markup& element, const std::string& path, Blueprint& object, int depth) {
    if (depth >= deepestInclude) return element.complain("templates include each other without end");
    const Markup* source = hasTemplate(path) ? sourceOf(path) : nullptr;
    if (!source) return element.complain("cannot include " + path);

    TemplateArguments arguments;
    // Only attributes that the template declares as parameters become arguments; the others are
    // left for the placement and the component.
    for (const auto& attribute : element.attributes)
        if (declares(*source, attribute.name)) arguments.emplace_back(attribute.name, element.get(attribute.name));
    // The expansion replaces the whole object, so a name that it already had is saved and put
    // back. The template's own name serves only an object without one.
    std::string name = std::move(object.name);
    object = expand(path, arguments, depth + 1);
    if (!name.empty()) object.name = std::move(name);
    markIncluded(object);
}

void readObject(const Markup& element, Blueprint& object, int depth) {
    // The include comes first because it overwrites the object; placement and components read
    // before it would be lost.
    if (std::string path; element.read("template", path)) include(element, path, object, depth);
    readPlacement(element, object);
    if (element.tag != "Object") {
        addComponent(element, object);
    } else {
        for (const auto& attribute : element.attributes)
            if (!attribute.wasRead) element.complain("unknown attribute " + attribute.name);
    }

    // A component element with a name stands for a child object that holds it, and one without a
    // name is added to this object. Data was already taken by addComponent, unless the element is
    // a plain Object, which has no component to give it to.
    for (const Markup& child : element.children) {
        if (isData(child)) {
            if (element.tag == "Object") child.complain("no such component");
        } else if (child.tag == "Object" || child.has("name")) {
            if (Blueprint* made = childFor(child, object, child.get("name"))) readObject(child, *made, depth);
        } else {
            if (!std::ranges::all_of(child.children, isData))
                child.complain("needs a name to hold objects or components");
            addComponent(child, object);
        }
    }
}

// The name is the last part of the path, "Shop" for "popups/Shop", unless the root element has its
// own. A path without a source gives an empty object of that name.
Blueprint expand(std::string_view path, const TemplateArguments& arguments, int depth) {
    Blueprint blueprint{.name = fs::path(path).filename().string()};
    if (const Markup* source = sourceOf(path)) {
        const Markup filled = withArguments(*source, arguments);
        filled.read("name", blueprint.name);
        readObject(filled, blueprint, depth);
    }
    return blueprint;
}

// Each component is made without an object, configured as build would do it, and dropped at the
// end of the statement.
void checkComponents(const Blueprint& blueprint) {
    for (const auto& part : blueprint.components) Lifecycle::configure(*part.type->make(), part.markup);
    for (const auto& child : blueprint.children) checkComponents(child);
}

}  // namespace

// Only the address of the type is kept, so it must live as long as the process uses components.
bool registerComponent(std::string_view name, const ComponentType& type) {
    if (!type.make || !componentTypes().emplace(name, &type).second)
        throw std::logic_error(fmt::format("component {} is registered twice or has no default constructor", name));
    return true;
}

bool hasTemplate(std::string_view path) { return sources.contains(path) || fs::exists(fileOf(path)); }

// A defined template goes before a file of the same path, since sourceOf looks among the known
// sources first. Text that does not parse changes nothing.
void defineTemplate(std::string_view path, std::string_view xml) {
    if (auto markup = Markup::parse(xml, path)) {
        sources.insert_or_assign(std::string(path), Source{.markup = std::move(*markup), .defined = true});
        // Whatever was expanded from the template before, or includes it, no longer holds.
        expanded.clear();
    }
}

int checkTemplates() {
    int count = 0;
    std::error_code noFolder;
    for (const auto& entry : fs::recursive_directory_iterator(templateFolder(), noFolder)) {
        if (entry.path().extension() != ".xml") continue;
        // Counts every template file, including those that are not checked below.
        ++count;
        const std::string path = entry.path().lexically_relative(templateFolder()).replace_extension().string();
        const Markup* source = sourceOf(path);
        // A template with a parameter that has no default is checked through those that include it.
        const auto required = [](const Markup& child) { return isParameter(child) && !child.has("default"); };
        if (source && std::ranges::none_of(source->children, required)) checkComponents(*Blueprint::of(path, {}));
    }
    return count;
}

std::shared_ptr<const Blueprint> Blueprint::of(std::string_view path, const TemplateArguments& arguments) {
    std::string key(path);
    // The key holds the path and each argument on a line of its own, such as "Shop", then "w=3".
    // The same arguments in another order make a second entry.
    for (const auto& argument : arguments) key.append("\n").append(argument.name).append("=").append(argument.value);
    if (const auto found = expanded.find(key); found != expanded.end()) {
        found->second.idleReleases = 0;
        return found->second.blueprint;
    }
    auto blueprint = std::make_shared<const Blueprint>(expand(path, arguments, 0));
    expanded.emplace(std::move(key), Expanded{.blueprint = blueprint});
    return blueprint;
}

void Blueprint::releaseUnused() {
    // A pooled object holds its blueprint, so that what it is put back into is the pool that it came from.
    std::erase_if(expanded, [](const auto& entry) {
        // A use count of one means that only this cache still holds the blueprint.
        return entry.second.idleReleases >= idleReleasesKept && entry.second.blueprint.use_count() == 1;
    });
    // Raised after the erasing, so an entry last asked for before release 1 has a count of 2 after
    // release 2, and goes in release 3.
    for (auto& [key, kept] : expanded) ++kept.idleReleases;
    std::erase_if(sources, [](const auto& entry) {
        return entry.second.idleReleases >= idleReleasesKept && !entry.second.defined;
    });
    for (auto& [path, source] : sources) ++source.idleReleases;
}

std::pair<size_t, size_t> Blueprint::keptCount() { return {sources.size(), expanded.size()}; }

// Configures the component from its markup once in a run and then returns the same one. The
// reference must not be kept into the next run, when the copy is replaced.
const Component& Blueprint::Part::preparedCopy() const {
    if (preparedInRun != runNumber) {
        prepared = Lifecycle::configured(*type, markup);
        preparedInRun = runNumber;
    }
    return *prepared;
}

Object& Blueprint::build(Object& parent) const {
    Object& object = Lifecycle::addChild(parent, name, active);
    // Assigns only the Placement part of the object, leaving its name, parent and components
    // alone.
    static_cast<Placement&>(object) = placement;
    for (const Part& part : components) {
        // Types that can be copied skip the reading of their markup for each object; the others
        // are made and configured anew every time.
        if (part.type->copy) {
            Lifecycle::attachCopy(object, part.preparedCopy());
        } else {
            Lifecycle::configure(Lifecycle::attach(object, part.type->make(), *part.type), part.markup);
        }
    }
    for (const Blueprint& child : children) child.build(object);
    return object;
}

// Holds if every component in the tree has a type with an assign function; an object with neither
// components nor children passes.
bool Blueprint::copiesAsItStands() const {
    return std::ranges::all_of(components, [](const Part& part) { return part.type->assign != nullptr; }) &&
           std::ranges::all_of(children, &Blueprint::copiesAsItStands);
}

// Tells whether a tree still has the structure of this blueprint, by component types and child
// counts in order. `added` is the number of components that the root has behind the blueprint's
// own: with 3 here and 1 added it must have 4, of which the first 3 are compared. Testing the
// sizes first keeps the indexing below in range.
bool Blueprint::shapes(const Object& tree, size_t added) const {
    const auto& made = tree.components();
    if (tree.doomed() || made.size() != components.size() + added || tree.childList().size() != children.size())
        return false;
    for (size_t i = 0; i < components.size(); ++i)
        if (&Lifecycle::typeOf(*made[i]) != components[i].type) return false;
    for (size_t i = 0; i < children.size(); ++i)
        if (!children[i].shapes(*tree.childList()[i])) return false;
    return true;
}

// The tree must have passed shapes, as children are matched by index without a check. Components
// beyond the blueprint's own are renewed without a prepared copy.
void Blueprint::rebuild(Object& tree, Object& parent) const {
    Lifecycle::renew(tree, name, placement, active);
    const auto& made = tree.components();
    for (size_t i = 0; i < made.size(); ++i)
        Lifecycle::renew(*made[i], i < components.size() ? &components[i].preparedCopy() : nullptr);
    for (size_t i = 0; i < children.size(); ++i) children[i].rebuild(*tree.childList()[i], tree);
    // Only the root can need moving; the children are already under the tree that is passed as
    // their parent.
    if (tree.parent() != &parent) tree.setParent(parent, Keep::Local);
}

}  // namespace engine
