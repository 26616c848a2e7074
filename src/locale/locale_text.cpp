/*
 * Shows a text by its id, or one handed over ready-made, and sizes it for the language. The
 * setters store the id with its replacements or count, and refresh builds the text from these, so
 * that a change of language can build it again. An empty id marks a ready-made text, which refresh
 * leaves alone. Sizes are worked out from textFontSize and written to fontSize.
 */
#include "locale/locale_text.h"

#include "engine/render/screen.h"
#include "locale/locale_manager.h"

namespace puffmere {

REGISTER_COMPONENT(LocaleText);

float localisedFontSize(float baseSize, int percent, float scaleFactor) {
    constexpr float roundingSlack = 1e-3f;
    // The slack keeps a product that should be whole but comes out just below it from losing one.
    // A base of 25 at 90 percent is 22.5, cut to 22; with a factor of 0.75 that is 16.5, rounded
    // to 16.
    return std::nearbyint(std::trunc(baseSize * static_cast<float>(percent) / 100 + roundingSlack) * scaleFactor);
}

void LocaleText::configure(const Markup& element) {
    Text::configure(element);
    element.read("id", id);
    element.read("scaled", scaled_);
    element.read("follow", follows_);
    if (std::string value; element.read("value", value)) replacements_ = {{placeholder, value}};
    if (int count = 0; element.read("count", count)) count_ = count;
    // Checked against the English table, whatever language is current.
    if (!id.empty() && !StringTable::of(Locales::EN).find(id))
        element.complain(fmt::format("there is no text \"{}\"", id));
}

void LocaleText::onCreate() {
    // Keeps the unscaled size before refresh overwrites fontSize; otherwise each refresh would
    // scale the last result again. A base that is already set stands.
    if (textFontSize == 0) textFontSize = fontSize;
    refresh();
    if (follows_) listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales) { refresh(); });
}

void LocaleText::onEnable() {
    if (follows_) refresh();
}

void LocaleText::SetLocaleFormattedTextID(std::string_view textId, std::vector<TextFormation> replacements,
                                          float wrapWidth) {
    id = textId;
    replacements_ = std::move(replacements);
    count_.reset();
    // refresh does nothing for an empty id, so the old text has to be cleared here.
    if (id.empty()) SetLocaleString("");
    refresh();
    WrapText(wrapWidth);
}

void LocaleText::SetLocaleFormattedTextID(std::string_view textId, std::string key, std::string value,
                                          float wrapWidth) {
    SetLocaleFormattedTextID(textId, std::vector{TextFormation{std::move(key), std::move(value)}}, wrapWidth);
}

void LocaleText::SetLocaleCountedTextID(std::string_view textId, int64_t count) {
    SetLocaleFormattedTextID(textId, {});
    // The call above resets count_, so the count is stored after it and the text built a second
    // time.
    count_ = count;
    refresh();
}

void LocaleText::SetLocaleString(std::string text, float wrapWidth) {
    id.clear();
    replacements_.clear();
    count_.reset();
    setText(std::move(text));
    WrapText(wrapWidth);
}

void LocaleText::SetLocaleFormattedString(std::string text, const std::vector<TextFormation>& replacements) {
    SetLocaleString(applyFormations(std::move(text), replacements));
}

void LocaleText::SetLocaleStringWithWrap(std::string text) {
    setText(std::move(text));
    // There is no entry to give a factor, hence 1.
    if (scaled_ && textFontSize > 0) applySize(1);
}

std::string LocaleText::GetLocaleString(std::string_view textId) { return puffmere::GetLocaleString(textId); }

void LocaleText::WrapText(float wrapWidth) {
    if (wrapWidth > 0) box = Vec2(wrapWidth, box ? box->y : object().rect().size().y);
}

void LocaleText::setBaseFontSize(float size) {
    textFontSize = size;
    // Set here too, because refresh leaves the size alone when there is no id or the text isn't
    // scaled.
    fontSize = size;
    refresh();
}

void LocaleText::refresh() {
    if (id.empty()) return;
    const StringTable::Entry* entry = localeManager().entry(id);
    if (!entry)
        setText("");
    else if (count_)
        setText(applyFormations(entry->counted(pluralFormOf(localeManager().currentLocale(), *count_)),
                                {{placeholder, groupDigits(*count_)}}));
    else
        setText(applyFormations(entry->text, replacements_));
    // Where the entry is missing, the text is blank and keeps its size.
    if (entry && scaled_ && textFontSize > 0) applySize(entry->ScaleFactor);
}

void LocaleText::applySize(float scaleFactor) {
    const int percent = localeManager().currentLocaleScale();
    // A size this small is in world units, also where a world template is shown under a canvas.
    const bool inWorld = textFontSize < 4;
    // Rounding works on whole pixels, and a world size of 0.5 would be cut to 0, so it is turned
    // into pixels first and back afterwards. Only world sizes take the entry's factor.
    const float pixels = inWorld ? designPixelsPerUnit : 1;
    fontSize = localisedFontSize(textFontSize * pixels, percent, inWorld ? scaleFactor : 1) / pixels;
}

}  // namespace puffmere
