// An element of a content file (a template, a clip), with typed access to its attributes. It remembers where it was
// written, so that every complaint names file and line.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Numbers are separated by spaces. One number fills a whole Vec2 or Vec4; a Vec3 may leave z out. Colours are
// "#rrggbb" or "#rrggbbaa". Each returns false, leaving the value alone, for a text of another form.
bool parseValue(std::string_view text, bool& value);
bool parseValue(std::string_view text, int& value);
bool parseValue(std::string_view text, float& value);
bool parseValue(std::string_view text, std::string& value);
bool parseValue(std::string_view text, Vec2& value);
bool parseValue(std::string_view text, Vec3& value);
bool parseValue(std::string_view text, Vec4& value);
bool parseValue(std::string_view text, Rgba& value);
bool parseValue(std::string_view text, std::vector<int>& value);
bool parseValue(std::string_view text, std::vector<float>& value);
bool parseValue(std::string_view text, std::vector<std::string>& value);

template <class T>
bool parseValue(std::string_view text, std::optional<T>& value) {
    T parsed{};
    if (!parseValue(text, parsed)) return false;
    value = std::move(parsed);
    return true;
}

// What a component made of an element's attributes, kept for the next component that the element configures in the
// same run (a run may replace the sprites that it names): an animator's clips, read anew for every object built from
// a template, cost thousands of instructions. A copy of the element, which may then be changed, starts without it.
class Reading {
public:
    Reading() = default;
    Reading(const Reading&) {}
    Reading& operator=(const Reading& other) {
        if (&other == this) return *this;
        made_.reset();
        type_ = nullptr;
        return *this;
    }

    template <class T>
    const T* as() const {
        return type_ == &typeid(T) && run_ == currentRun() ? static_cast<const T*>(made_.get()) : nullptr;
    }
    template <class T>
    void keep(T made) {
        made_ = std::make_shared<const T>(std::move(made));
        type_ = &typeid(T);
        run_ = currentRun();
    }

private:
    static int currentRun();

    std::shared_ptr<const void> made_;
    const std::type_info* type_ = nullptr;
    int run_ = 0;
};

class Markup {
public:
    struct Attribute {
        std::string name;
        std::string value;
        mutable bool wasRead = false;
    };

    std::string tag;
    std::string text;
    std::vector<Attribute> attributes;
    std::vector<Markup> children;
    std::string origin;       // "file:line"
    mutable Reading reading;  // forgotten when an attribute is set

    // Both count an error and give nothing for malformed or missing XML.
    static std::optional<Markup> parse(std::string_view xml, std::string_view fileName);
    static std::optional<Markup> load(const std::filesystem::path& file);

    bool has(std::string_view name) const { return find(name) != nullptr; }

    // Fills `field` if the attribute is there, and says whether it did.
    template <class T>
    bool read(std::string_view name, T& field) const {
        const std::string* value = find(name);
        if (!value) return false;
        if (parseValue(*value, field)) return true;
        complainOfValue(name, *value);
        return false;
    }
    template <class T>
    bool read(std::string_view name, T& field,
              std::initializer_list<std::pair<std::string_view, std::type_identity_t<T>>> choices) const {
        const std::string* value = find(name);
        if (!value) return false;
        for (const auto& [word, choice] : choices) {
            if (word != *value) continue;
            field = choice;
            return true;
        }
        complainOfValue(name, *value);
        return false;
    }
    template <class T = std::string>
    T get(std::string_view name, T fallback = {}) const {
        read(name, fallback);
        return fallback;
    }

    void set(std::string_view name, std::string value);

    // Counts an error at this element.
    void complain(std::string_view message) const;
    // Complains, once, of each attribute here or below that nobody asked for: it is most likely misspelt.
    void complainOfUnread() const;

private:
    const std::string* find(std::string_view name) const;
    void complainOfValue(std::string_view name, std::string_view value) const;
};

}  // namespace engine
