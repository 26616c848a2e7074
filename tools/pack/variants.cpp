/*
 * Expands one description into many. The loop is unrolled axis by axis through recursion, and each
 * axis has the variables chosen so far filled into its values, so a later axis can depend on an
 * earlier one. Filling in a text means searching for the next dollar sign and handing over the
 * view behind it, from which the reference is then eaten.
 */
#include "pack/variants.h"

#include "pack/text.h"

namespace pack {
namespace {

// A range includes both ends: "1..3" gives 1, 2 and 3, while "3..1" gives nothing. Fractions in
// the ends are cut off. An item without exactly one ".." passes through as it is, tuples such as
// "0,4" included.
std::vector<std::string> valuesOf(std::string_view list) {
    std::vector<std::string> values;
    for (const std::string& item : words(list)) {
        const auto ends = split(item, "..");
        if (ends.size() != 2) {
            values.push_back(item);
            continue;
        }
        const int last = static_cast<int>(number(ends[1]));
        for (int i = static_cast<int>(number(ends[0])); i <= last; ++i) values.push_back(std::to_string(i));
    }
    return values;
}

std::string_view leadingName(std::string_view text) {
    size_t length = 0;
    while (length < text.size() && std::isalnum(static_cast<unsigned char>(text[length]))) ++length;
    return text.substr(0, length);
}

// Consumes what follows a dollar sign and gives its value.
std::string takeReference(std::string_view& text, const Variables& variables, const Palette& palette) {
    if (text.starts_with('$')) {
        // The second dollar sign is consumed here, or the search in substitute would take it for
        // the start of another reference.
        text.remove_prefix(1);
        return "$";
    }
    if (text.starts_with('{')) {
        const size_t end = text.find('}');
        if (end == text.npos) fail("'}}' is missing after '${}'", text);
        const std::string_view expression = text.substr(1, end - 1);
        // Moving the view on leaves the characters in place, so `expression` stays valid for the
        // evaluation.
        text.remove_prefix(end + 1);
        return evaluate(expression, variables);
    }
    const std::string_view name = leadingName(text);
    text.remove_prefix(name.size());
    const auto variable = variables.find(name);
    // A dot belongs to the reference only if a letter follows, so "$c." and "$c.5" keep theirs as
    // plain text. "$c.png", however, asks the palette for a field named png.
    const std::string_view field = text.starts_with('.') ? leadingName(text.substr(1)) : "";
    if (!field.empty() && std::isalpha(field[0])) {
        // A variable's value names the row, otherwise the name itself does: with c=3, "$c.dark"
        // reads row 3, and without a variable called red, "$red.dark" reads row red.
        const std::string_view key = variable == variables.end() ? name : variable->second;
        const auto row = palette.find(key);
        if (row == palette.end() || !row->second.contains(field)) fail("the palette has no {}.{}", key, field);
        text.remove_prefix(field.size() + 1);
        return row->second.find(field)->second;
    }
    if (variable == variables.end()) fail("unknown variable '${}'", name);
    return variable->second;
}

}  // namespace

std::vector<Variables> combinations(std::string_view loop, const Variables& outer) {
    // The end of the recursion: no axes left means one combination, the variables gathered so far.
    // It also makes a trailing semicolon harmless.
    if (trimmed(loop).empty()) return {outer};
    const std::string_view axis = loop.substr(0, loop.find(';'));
    // Without a semicolon the axis is the whole loop, and one past its size would make substr
    // throw. The minimum leaves an empty rest instead.
    const std::string_view otherAxes = loop.substr(std::min(axis.size() + 1, loop.size()));
    const size_t equals = axis.find('=');
    if (equals == axis.npos) fail("'=' is missing in the loop '{}'", axis);

    const auto names = split(axis.substr(0, equals), ",");
    std::vector<Variables> all;
    // Substituting here, once per outer combination, lets "a=1..2; b=1..$a" give three results: 1
    // and 1, 2 and 1, 2 and 2.
    for (const std::string& value : valuesOf(substitute(axis.substr(equals + 1), outer))) {
        const auto tuple = split(value, ",");
        // Each value must have as many parts as the axis has names: "0,4" fits "x,y", but "0" does
        // not.
        if (tuple.size() != names.size()) fail("'{}' does not fit '{}'", value, axis.substr(0, equals));
        Variables variables = outer;
        for (size_t i = 0; i < names.size(); ++i) variables[names[i]] = tuple[i];
        for (Variables& combination : combinations(otherAxes, variables)) all.push_back(std::move(combination));
    }
    return all;
}

std::string substitute(std::string_view text, const Variables& variables, const Palette& palette) {
    std::string result;
    for (size_t dollar = text.find('$'); dollar != text.npos; dollar = text.find('$')) {
        result += text.substr(0, dollar);
        text.remove_prefix(dollar + 1);
        // What a reference yields goes straight to the result and is not searched again, so a
        // dollar sign inside a value stays as it is.
        result += takeReference(text, variables, palette);
    }
    return result += text;
}

}  // namespace pack
