// A text in the world or on a canvas. It wraps, then shrinks, to stay within its object's rectangle; in a direction in
// which that has no extent it is unbounded, and aligned to the object's position.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/graphic.h"
#include "engine/sdl/font.h"

namespace engine {

struct TextLayout;

class Text : public Graphic {
public:
    static constexpr bool copyOnClone = true;
    enum class Align { Left, Centre, Right };
    enum class VerticalAlign { Bottom, Middle, Top };

    std::string id;  // of the text table's entry, for tools
    float fontSize = 30;
    float lineSpacing = 1;
    Align align = Align::Centre;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    std::optional<Vec2> box;  // in place of the object's rectangle
    bool wrap = true;
    float minScale = 0.4f;
    bool markup = false;  // obeys <color=#rrggbb> and <size=N>
    std::optional<Rgba> outline;
    float outlineWidth = 0.1f;  // these two are shares of the font size
    Vec2 shadowOffset{0, -0.07f};
    std::optional<Rgba> shadow;

    static void setScript(Script script);
    // Whether the fonts have every character.
    static bool canShow(std::string_view text);

    explicit Text(std::string text = {}) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    void setText(int number) { text_ = std::to_string(number); }

    // As laid out, in the object's own units.
    Vec2 measure() const;
    int lineCount() const;
    // 1 unless it had to shrink.
    float shrinkage() const;
    // It does not fit even at its smallest.
    bool overflows() const;
    // Where each line and letter stands, for what is placed among them.
    const TextLayout& layout() const;

    Rect bounds() const override;
    void paint(Painter& painter) const override;
    // Asks for every letter at each size at which it shows while the object's scale runs between these shares of its
    // present one, outlined and plain as painting needs them, to be made ahead by the frames that follow: for a text
    // that will show in a busy frame, made in quiet ones. With `characters`, those at the sizes of its own letters, for
    // a text whose number changes.
    void makeLetters(float smallest = 1, float largest = 1, std::string_view characters = {}) const;

protected:
    void configure(const Markup& element) override;

private:
    struct Cache;
    struct Letters;
    enum class Pass { Shadow, Outline, Face };
    // What painting works out for each letter, which a copy works out anew: it holds for one size on the screen.
    struct KeptLetters {
        KeptLetters();
        KeptLetters(const KeptLetters&);
        KeptLetters& operator=(const KeptLetters&);
        ~KeptLetters();
        std::unique_ptr<Letters> letters;
    };

    Rect area() const;
    // The passes that it paints, in their order: a shadow and an outline where it has them, then its face.
    void forEachPass(auto each) const {
        if (shadow) each(Pass::Shadow);
        if (outline) each(Pass::Outline);
        each(Pass::Face);
    }
    // The letters' quads for painting the text, which stand while its layout, its place, its passes, their sizes in
    // the atlas and the atlas do.
    Letters& lettersFor(float pixelsPerUnit, const Rect& block) const;
    void placeLetters(Letters& letters, Pass pass) const;
    // Gives the pass's quads the colours that the text's tint, gradient, outline and shadow give them now.
    void colourPass(Pass pass, Letters& letters) const;

    std::string text_;
    mutable std::shared_ptr<const Cache> cache_;
    mutable KeptLetters kept_;
};

}  // namespace engine
