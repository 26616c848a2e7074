// Word wrap by measuring the text as it is drawn, for texts in the world that are given a width rather than a box.
#pragma once

#include "engine/render/text.h"
#include "prelude/prelude.h"

namespace puffmere {

// Whether a word that is too wide for the first line goes to a second one, leaving the first empty.
enum class FirstLine { TakesAnyWord, BreaksBeforeAWideWord };

// Greedy: each word joins the current line unless the line, measured with the word and a space, is wider than
// `width` in world units, as if the object were not rotated. The text keeps the space after its last word. A width
// of 0 leaves the text alone. Line breaks inside words stay there, and a text without spaces is not broken at all.
void wrapMeasured(Text& text, float width, FirstLine firstLine);

// Wraps its object's text on request: <WrapTextMesh TextWrapWidth="5"/>.
class WrapTextMesh : public Component {
public:
    float TextWrapWidth = 5;

    // An empty text wraps the one that is shown.
    void WrapText(std::string text = {});

protected:
    void configure(const Markup& markup) override { markup.read("TextWrapWidth", TextWrapWidth); }
    void onCreate() override;
};

// The same, with a line break before every word that does not fit, the first too: <s_wrapText TextWrapWidth="1"/>.
class s_wrapText : public Component {
public:
    float TextWrapWidth = 1;

    void Wrap();

protected:
    void configure(const Markup& markup) override { markup.read("TextWrapWidth", TextWrapWidth); }
    void onCreate() override;
};

}  // namespace puffmere
