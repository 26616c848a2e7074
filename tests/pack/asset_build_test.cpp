/*
 * Runs the asset build on small source trees in a scratch folder and reads back the atlases,
 * texts, copied files and sounds it makes. A test writes its sources, builds, and looks into the
 * output; a second build in the same test shares the state and cache of the first, which is how
 * edits, removals and restored files are checked. The variant language is tested without files,
 * and the music by performing a short tune under changed environment variables.
 */
#include "pack/bitmap.h"
#include "pack/steps.h"
#include "pack/variants.h"
#include "pack/waveform.h"
#include "pack/xml_file.h"
#include "support/test.h"

namespace pack {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

class AssetBuild : public testing::Test {
protected:
    // Gives each test the languages and the shared definitions. The rectangle "half" spans -4 to 0
    // across and -4 to 4 down, the left half of a sprite of size 8 that has its origin in the
    // middle.
    AssetBuild() {
        write("locales/languages.txt", "EN ZHsi");
        write("art/defs.svg", R"(<svg><palette><colour key="1" name="blue" main="#00f"/><colour key="2" main="#0f0"/>
                                 </palette><defs><rect id="half" x="-4" y="-4" width="4" height="8"/></defs></svg>)");
    }

    void write(const fs::path& file, std::string_view text) { writeFile(source(file), text); }
    // State and cache stay in the scratch folder between calls, so a repeated build sees what the
    // one before it left. Faults come out as exceptions.
    void build() { buildAssets(source(""), built(""), scratch / "state", Cache(scratch / "cache")); }
    fs::path source(const fs::path& file) const { return scratch / "assets" / file; }
    fs::path built(const fs::path& file) const { return scratch / "out" / file; }

    // A texture pixel, counted from the sprite's top left corner.
    Pixel pixel(const std::string& sprite, int x, int y) const {
        // Read anew on each call, so that a pixel asked for after a second build comes from the
        // new pages. The offsets may be negative, to reach the border around a sprite.
        const XmlFile index(built("atlases/index.xml"));
        const pugi::xml_node entry = index.root().select_node(("//sprite[@name='" + sprite + "']").c_str()).node();
        const Bitmap page = Bitmap::load(built("atlases") / entry.parent().attribute("file").value());
        return page.at(entry.attribute("x").as_int() + x, entry.attribute("y").as_int() + y);
    }

    ScratchFolder scratch;
};

constexpr Pixel blue{0, 0, 255, 255}, green{0, 255, 0, 255}, red{255, 0, 0, 255};

TEST(AssetVariants, FillInArithmeticConditionsAndColours) {
    const Palette palette{{"3", {{"dark", "#123"}}}};
    // With i = 3, 1+i*2-4-1 is 2 only when subtraction runs from left to right, and 7%i/2 is 1/2.
    // The sine takes degrees. A dot after a variable looks up a colour's tone when a name follows,
    // as in 3.dark, but stays plain text in 3.5.
    const std::pair<const char*, const char*> cases[] = {
        {"$i.5 ${i}px $$", "3.5 3px $"},
        {"${1+i*2-4-1} ${-(i-3)} ${7%i/2}", "2 0 0.5"},
        {"${10*sin(30)}", "5"},
        {"${i>=3&&c!=go?#fff:none}", "none"},
        {"${c==go||0}", "1"},
        {"$i.dark", "#123"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(substitute(text, {{"i", "3"}, {"c", "go"}}, palette), expected);

    std::string listed;
    // n and w advance together as the pairs 1,a and 2,b, while i runs up to the n of its pair: one
    // round for a, two for b.
    for (const Variables& each : combinations("n,w=1,a 2,b; i=1..$n")) listed += substitute("$w$i ", each);
    EXPECT_EQ(listed, "a1 b1 b2 ");
}

TEST_F(AssetBuild, DrawsVariantsWithEdgesThatFilterCleanly) {
    write("art/kit/a.svg", R"(<svg><sprite id="flag-$c" size="8" slice="1 2" for="c=1..2">
                              <use href="#half" fill="$c.main"/></sprite></svg>)");
    build();
    EXPECT_THAT(readFile(built("atlases/index.xml")),
                HasSubstr(R"(w="16" h="16" width="8" height="8" slice="1 2 1 2")"));
    // Size 8 gives 16 pixels, so the half fills columns 0 to 7 and column 8 is the first clear
    // one.
    EXPECT_EQ(pixel("flag-1", 7, 8), blue);
    EXPECT_EQ(pixel("flag-2", 7, 8), green);
    // Alpha is 0 but the green stays; with black there, filtering would darken the edge.
    EXPECT_EQ(pixel("flag-2", 8, 8), (Pixel{0, 255, 0, 0})) << "clear pixels take their neighbour's colour";
    EXPECT_EQ(pixel("flag-2", -1, -1), green) << "the border is repeated outwards";
}

TEST_F(AssetBuild, ABorrowedSpriteKeepsItsOwnDefinitionsAndFollowsEdits) {
    const auto lender = [](const std::string& colour) {
        return R"(<svg><defs><use id="part" href="#half" fill=")" + colour +
               R"("/></defs><sprite id="lent" size="8"><use href="#part"/></sprite></svg>)";
    };
    write("art/one/a.svg", lender("#00f"));
    // Both files define "part". Here it is moved by 4 and so fills the right half; if the lent
    // sprite took this one in place of its own, the left half would stay clear.
    write("art/two/b.svg", R"(<svg><defs><use id="part" href="#half" x="4" fill="#0f0"/></defs>
                              <sprite id="both" size="8"><use href="#lent"/><use href="#part"/></sprite></svg>)");
    build();
    EXPECT_EQ(pixel("both", 2, 2), blue);
    EXPECT_EQ(pixel("both", 12, 2), green);

    // Only the lender changes, yet the sprite in the other folder that borrows from it must be
    // drawn again.
    write("art/one/a.svg", lender("red"));
    build();
    EXPECT_EQ(pixel("both", 2, 2), red);
}

TEST_F(AssetBuild, SpillsOntoFurtherPages) {
    // At scale 1 with the origin in the corner a unit is a pixel, so 2043, 2099 is the last pixel
    // of each sprite.
    write("art/big/a.svg", R"(<svg><sprite id="big-$c" size="2044 2100" scale="1" origin="corner" for="c=1..2">
                              <rect width="2044" height="2100" fill="$c.main"/></sprite></svg>)");
    build();
    EXPECT_EQ(pixel("big-1", 2043, 2099), blue);
    EXPECT_EQ(pixel("big-2", 2043, 2099), green);
    EXPECT_TRUE(fs::exists(built("atlases/big-1.png")));
}

TEST_F(AssetBuild, MergesTextsAndFillsGapsFromEnglish) {
    write("locales/EN/a.xml", R"(<strings><string name="ok">OK</string></strings>)");
    write("locales/EN/b.xml", R"(<strings><string name="no" ScaleFactor="0.8">No</string></strings>)");
    // Only "ok" is translated. It must replace the English text, while "no" comes over with its
    // own scale factor and a mark that it is untranslated.
    write("locales/ZHsi/a.xml", R"(<strings><string name="ok">好</string></strings>)");
    build();
    EXPECT_THAT(readFile(built("Locales/Strings-ZHSI.xml")),
                AllOf(HasSubstr(R"(name="ok" ScaleFactor="1">好<)"), Not(HasSubstr("OK")),
                      HasSubstr(R"(name="no" ScaleFactor="0.8" untranslated="true">No<)")));
}

TEST_F(AssetBuild, RemovesWhatLostItsSourceAndRestoresWhatWasDeleted) {
    write("clips/1.xml", "one");
    write("data/deep/table.xml", "table");
    build();
    // No build made this file, so it must outlive the clean-up that takes clips/1.xml, whose
    // source is gone.
    writeFile(built("clips/2.xml"), "generated");
    fs::remove(source("clips/1.xml"));
    // The source is unchanged here, so the build has to notice that the output itself is missing.
    fs::remove(built("data/deep/table.xml"));
    build();
    EXPECT_FALSE(fs::exists(built("clips/1.xml")));
    EXPECT_TRUE(fs::exists(built("clips/2.xml")));
    EXPECT_EQ(readFile(built("data/deep/table.xml")), "table");
}

TEST_F(AssetBuild, MixesRecipesToTheCommonLoudness) {
    // The indented line continues the recipe of "late".
    write("sound/a.sounds", "faint: synth 0.4 sine 440 gain -40\nlate -6dB: like faint\n  + like faint | delay 0.5\n");
    build();
    const Waveform faint = Waveform::load(built("sound/faint.wav"), 1),
                   late = Waveform::load(built("sound/late.wav"), 1);
    // The gain of -40 is evened out again: every sound is brought to -17 dB, and the -6dB after
    // the name puts "late" at -23. Its delayed layer lasts 0.5 + 0.4 = 0.9 seconds.
    EXPECT_NEAR(faint.loudness(0.1), fromDecibels(-17), 0.002);
    EXPECT_NEAR(late.loudness(0.1), fromDecibels(-23), 0.002);
    EXPECT_NEAR(late.seconds(), 0.9, 0.01);
}

TEST_F(AssetBuild, TurnsASharpPeakDownToReachTheCommonLoudness) {
    write("sound/a.sounds",
          "tap: synth 0.005 sine 1000 + synth 0.5 sine 440 | gain -15\n"
          "spike: synth 0.001 sine 1000 + synth 0.5 sine 440 | gain -40\n");
    build();
    const Waveform tap = Waveform::load(built("sound/tap.wav"), 1), spike = Waveform::load(built("sound/spike.wav"), 1);
    EXPECT_NEAR(tap.loudness(0.1), fromDecibels(-17), 0.003);
    // The factor leaves room for rounding in the stored samples.
    EXPECT_LE(tap.peak(), fromDecibels(-3) * 1.001f);
    // Beyond what limiting may take, the peak keeps the sound quieter.
    EXPECT_LE(spike.peak(), fromDecibels(-3) * 1.001f);
    // At least 3 dB short of the common -17.
    EXPECT_LT(spike.loudness(0.1), fromDecibels(-20));
}

TEST_F(AssetBuild, NamesFileAndLineOfAFault) {
    struct Fault {
        const char *file, *text, *message;
    };
    // These two valid files stay for all the cases, so that a second "coin" or "ok" has something
    // to clash with.
    write("art/kit/a.svg", R"(<svg><sprite id="coin" size="8"/></svg>)");
    write("locales/EN/a.xml", R"(<strings><string name="ok">OK</string></strings>)");
    // Each fault is placed on the second line of its file, because the loop looks for ":2: " after
    // the file name. The size of 1100 makes 2200 pixels at the usual two to a unit.
    const Fault faults[] = {
        {"art/map/b.svg", "<svg>\n<sprite id='coin' size='8'/></svg>", "'coin' is also in"},
        {"art/map/b.svg", "<svg>\n<sprite id='b' size='8'><g fill='url(#lost)'/></sprite></svg>", "'lost'"},
        {"art/map/b.svg", "<svg>\n<sprite id='b' size='8' fill='$blue.pale'/></svg>", "blue.pale"},
        {"art/map/b.svg", "<svg>\n<sprite id='b' size='1100 8'/></svg>", "lower its scale"},
        {"art/map/b.svg", "<svg>\n<sprite id='b'/></svg>", "'size'"},
        {"art/map/b.svg", "<svg>\n<sprite></svg>", "mismatch"},
        {"locales/EN/b.xml", "<strings>\n<string name='ok'/></strings>", "'ok' is also at"},
        {"sound/b.sounds", "a: synth 1 sine 440\na: like a", "'a' is also at"},
        {"sound/b.sounds", "\na: like a", "made from itself"},
        {"sound/b.sounds", "\na: synth 1 sine 440 vol 0", "silent"},
        {"sound/b.sounds", "\na: synth 1 sine 440 | wobble", "sox failed"},
    };
    for (const auto& [file, text, message] : faults) {
        write(file, text);
        EXPECT_THAT([&] { build(); },
                    ThrowsMessage<std::exception>(AllOf(HasSubstr(std::string(file) + ":2: "), HasSubstr(message))));
        // Leaves only valid sources for the next case, and for the last build, which must succeed
        // after all the failed ones.
        fs::remove(source(file));
    }
    EXPECT_NO_THROW(build());
}

// What lies under a folder, all the way down.
std::vector<fs::path> contentsOf(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path());
    // The iterator promises no order, and two listings are compared as a whole.
    std::ranges::sort(found);
    return found;
}

// Sets an environment variable, or removes it, until the end of the scope.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        // Copied into a string, since the pointer from getenv may not survive the change made
        // next.
        if (const char* before = std::getenv(name)) before_ = before;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Variable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }
    // A copy would put the old value back a second time, at the end of its own scope.
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    // Not copied, so the name must outlive the object, as a literal does.
    const char* name_;
    // Empty when the variable was not set at all, which differs from being set to an empty text.
    std::optional<std::string> before_;
};

// The synthesiser that plays the scores can start a sound system on its own, which on a machine where none runs leaves
// a folder in the temporary folder and a link to it in the home.
TEST(AssetMusic, IsPlayedWithoutStartingASoundSystem) {
    const ScratchFolder scratch;
    const fs::path temporary = scratch / "tmp", home = std::getenv("HOME");
    fs::create_directory(temporary);
    // Listed before the music is played, to compare with afterwards.
    const std::vector<fs::path> before = contentsOf(home);
    // Declared after the scratch folder, so the environment is put back before that folder goes.
    const Variable noRuntimeFolder("XDG_RUNTIME_DIR", nullptr), temporaryFolder("TMPDIR", temporary.c_str());

    // One bar of four quarter notes.
    const Waveform music = Waveform::perform("X:1\nT:scale\nM:4/4\nL:1/4\nK:C\nCDEF|\n", 1);
    EXPECT_GT(music.seconds(), 1);
    EXPECT_EQ(contentsOf(home), before);
    EXPECT_THAT(contentsOf(temporary), testing::IsEmpty());
}

}  // namespace
}  // namespace pack
