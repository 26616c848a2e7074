/*
 * Finds the parts of a template by name and wires or fills them. Every lookup goes through part,
 * so a misspelt name throws instead of passing unnoticed. Button wiring ends in listen, and the
 * setText forms end in the part's LocaleText.
 */
#include "core/panel.h"

#include "engine/ui/button.h"
#include "locale/locale_text.h"

namespace puffmere {

Object& Panel::part(std::string_view name) const {
    if (const Ref<Object> found = object().findDeep(name)) return *found;
    throw std::out_of_range(fmt::format("{} has no part \"{}\"", object().path(), name));
}

void Panel::onPress(std::string_view button, Callback action, const Press& how) {
    // The button is looked up while wiring, so a wrong name throws here and not at the first
    // press. The copied Press still only views its sound name, whose characters must outlive the
    // wiring.
    onClick(button, [this, pressed = Ref(part(button)), action = std::move(action), how] {
        press(*this, pressed, action, how);
    });
}

void Panel::onClick(std::string_view button, Callback action) {
    listen(part<Button>(button).clicked, std::move(action));
}

void Panel::setText(std::string_view name, std::string_view id, std::vector<TextFormation> replacements) const {
    part<LocaleText>(name).SetLocaleFormattedTextID(id, std::move(replacements));
}

void Panel::setText(std::string_view name, std::string_view id, std::string value) const {
    setText(name, id, std::vector{TextFormation{placeholder, std::move(value)}});
}

void Panel::setText(std::string_view name, std::string_view id, int value) const {
    setText(name, id, std::to_string(value));
}

void Panel::setCounted(std::string_view name, std::string_view id, int64_t count) const {
    part<LocaleText>(name).SetLocaleCountedTextID(id, count);
}

void Panel::setString(std::string_view name, std::string text) const {
    Object& label = part(name);
    // A label with a LocaleText is set through that component, and any other directly through its
    // Text.
    if (auto* localised = label.tryGet<LocaleText>())
        localised->SetLocaleString(std::move(text));
    else
        label.get<Text>().setText(std::move(text));
}

}  // namespace puffmere
