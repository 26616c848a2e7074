/*
 * Breaks a text into lines by setting each candidate line on the live text component, measuring it
 * there, and setting the joined result at the end. Both components switch the text's own wrapping
 * off when created and differ in how they treat a first word that is too wide.
 */
#include "locale/text_wrap.h"

#include "prelude/parse.h"

namespace puffmere {
namespace {

// The width in the world of what the text would show, unwrapped and unshrunk.
float widthOf(Text& text, std::string candidate) {
    const bool wrap = text.wrap;
    const float minScale = text.minScale;
    text.wrap = false;
    text.minScale = 1;
    // The candidate stays on the component after measuring, and only the two settings are put
    // back. The caller must set the final text itself.
    text.setText(std::move(candidate));
    const float width = text.measure().x * std::abs(text.object().worldScale().x);
    text.wrap = wrap;
    text.minScale = minScale;
    return width;
}

}  // namespace

REGISTER_COMPONENT(WrapTextMesh);
REGISTER_COMPONENT(s_wrapText);

void wrapMeasured(Text& text, float width, FirstLine firstLine) {
    if (width == 0) return;
    std::string line, result;
    for (const std::string& word : split(text.text(), ' ')) {
        if (widthOf(text, line + word + " ") > width) {
            line = word + " ";
            // An empty result means this is the first word, which gets a break before it only in
            // the second mode.
            if (!result.empty() || firstLine == FirstLine::BreaksBeforeAWideWord) result += '\n';
        } else {
            line += word + " ";
        }
        result += word + " ";
    }
    text.setText(std::move(result));
}

// The lines are this component's to make.
void WrapTextMesh::onCreate() { get<Text>().wrap = false; }

void WrapTextMesh::WrapText(std::string text) {
    Text& shown = get<Text>();
    if (!text.empty()) shown.setText(std::move(text));
    wrapMeasured(shown, TextWrapWidth, FirstLine::TakesAnyWord);
}

void s_wrapText::onCreate() { get<Text>().wrap = false; }

void s_wrapText::Wrap() { wrapMeasured(get<Text>(), TextWrapWidth, FirstLine::BreaksBeforeAWideWord); }

}  // namespace puffmere
