// The base of every screen and popup script: short ways to wire the buttons and fill the texts of its template.
#pragma once

#include "core/press.h"
#include "locale/text_formation.h"

namespace puffmere {

// A part is named by the end of its path: "btn-ok", or "btn-ok/Label".
class Panel : public Component {
public:
    // Throws if there is none.
    Object& part(std::string_view name) const;
    template <class T>
    T& part(std::string_view name) const {
        return part(name).get<T>();
    }

    // Wire buttons once, in onCreate. onClick acts at once, without gate or feedback.
    void onPress(std::string_view button, Callback action, const Press& how = {});
    void onClick(std::string_view button, Callback action);

    // setText(name, "txt_level", 12) fills the text's "###". All three follow the language.
    void setText(std::string_view name, std::string_view id, std::vector<TextFormation> replacements = {}) const;
    void setText(std::string_view name, std::string_view id, std::string value) const;
    void setText(std::string_view name, std::string_view id, int value) const;
    // A text that follows a number, in the form that `count` takes in each language.
    void setCounted(std::string_view name, std::string_view id, int64_t count) const;
    // A text that needs no translation: a number, a price, a name.
    void setString(std::string_view name, std::string text) const;

    void setShown(std::string_view name, bool shown) const { part(name).setActive(shown); }
};

}  // namespace puffmere
