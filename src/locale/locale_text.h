// A text that shows an id of the string table and follows the language, in the world and on a canvas alike.
#pragma once

#include "engine/render/text.h"
#include "locale/text_formation.h"
#include "prelude/prelude.h"

namespace puffmere {

// <LocaleText id="txt_level" value="12"/> takes every attribute of Text, whose box wraps and shrinks it; count="5" in
// place of value shows the form of the text that five things take.
// scaled="false" keeps its size in every language; follow="false" keeps the language that it was last set in.
class LocaleText : public Text {
public:
    static constexpr bool copyOnClone = true;

    // A wrap width of 0 keeps the box that the text has; any other becomes the box's width.
    void SetLocaleTextID(std::string_view textId, float wrapWidth = 0) {
        SetLocaleFormattedTextID(textId, {}, wrapWidth);
    }
    // The replacements are kept, and applied again in the next language.
    void SetLocaleFormattedTextID(std::string_view textId, std::vector<TextFormation> replacements,
                                  float wrapWidth = 0);
    void SetLocaleFormattedTextID(std::string_view textId, std::string key, std::string value, float wrapWidth = 0);
    // A text that follows a number: the form that `count` takes in each language, its "###" the count's digits.
    void SetLocaleCountedTextID(std::string_view textId, int64_t count);
    // Keeps the wrap width that the text has.
    void SetLocaleFormattedTextID_DefaultWrap(std::string_view textId, std::string key, std::string value) {
        SetLocaleFormattedTextID(textId, std::move(key), std::move(value));
    }

    // A text that the caller already has. It stays as it is when the language changes.
    void SetLocaleString(std::string text, float wrapWidth = 0);
    void SetLocaleFormattedString(std::string text, const std::vector<TextFormation>& replacements);
    // A text that the caller has, at the language's size, in the box that the text has. The id stays, so the next
    // change of language shows its text again.
    void SetLocaleStringWithWrap(std::string text);
    static std::string GetLocaleString(std::string_view textId);

    void WrapText(float wrapWidth);
    // The size before the language's scale.
    void setBaseFontSize(float size);

protected:
    void configure(const Markup& element) override;
    void onCreate() override;
    void onEnable() override;

private:
    void refresh();
    void applySize(float scaleFactor);

    std::vector<TextFormation> replacements_;
    std::optional<int64_t> count_;
    float textFontSize = 0;
    bool scaled_ = true;
    bool follows_ = true;
};

// In design pixels: the language's percentage, cut to a whole number, times the entry's factor, rounded half to even.
float localisedFontSize(float baseSize, int percent, float scaleFactor);

}  // namespace puffmere
