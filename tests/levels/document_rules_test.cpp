// What every shipped document must hold beyond what the reading itself refuses: lists without gaps, settings that
// the game needs in company with others, and pieces whose rules leave a level unwinnable when they stand alone.
#include <gtest/gtest-spi.h>

#include <pugixml.hpp>
#include <set>

#include "core/constants.h"
#include "level/bird_shapes.h"
#include "level/from_top_id.h"
#include "level/level_document.h"
#include "level/level_error.h"
#include "level/level_pack.h"
#include "level/level_parser.h"
#include "level/objective_targets.h"
#include "level/piece_code.h"
#include "levels/campaign.h"
#include "support/test.h"

namespace puffmere::levels {
namespace {

const Campaign& campaign() {
    static const Campaign sources(LEVEL_SOURCES);
    return sources;
}

// Text with n commas gives n + 1 items: "1,,2" gives "1", "" and "2", and empty text gives one
// empty item. The count is therefore never 0, so an element that is absent counts as one item
// unless the caller looks first.
std::vector<std::string> itemsOf(std::string_view text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != text.npos; start = comma + 1)
        items.emplace_back(text.substr(start, comma - start));
    items.emplace_back(text.substr(start));
    return items;
}

// "4/6,3" gives 4, 6 and 3. Each part must begin with a number, since std::stoi throws otherwise.
std::vector<int> integersOf(std::string_view text) {
    std::vector<int> values;
    for (const std::string& item : itemsOf(text)) {
        // A series such as "4/6" counts by each of its numbers.
        size_t start = 0;
        for (size_t slash; (slash = item.find('/', start)) != item.npos; start = slash + 1)
            values.push_back(std::stoi(item.substr(start, slash - start)));
        values.push_back(std::stoi(item.substr(start)));
    }
    return values;
}

struct Facts {
    // The order compares colour and variant too, so contains() asks for that exact triple, while
    // has() goes by kind alone. Being a multiset, it keeps equal pieces, which the count of shell
    // generators relies on.
    std::multiset<PieceSpec, decltype([](const PieceSpec& a, const PieceSpec& b) {
                      return std::tie(a.kind, a.colour, a.variant) < std::tie(b.kind, b.colour, b.variant);
                  })>
        pieces;  // on the starting board and from the top
    int plainBalloons = 0;
    int ingredients = 0;  // on the starting board
    int shellGenerators = 0;
    std::set<Colour> keyColours;
};

Facts factsOf(const LevelDocument& level) {
    Facts facts;
    for (const CellSetup& cell : level.board.cells) {
        // Cells that are occupied or cannot hold a piece are passed over, so a piece code written
        // there satisfies no rule.
        if (cell.occupant != CellOccupant::None || !cell.layers().holdsPiece) continue;
        const PieceSpec piece = pieceOf(cell.piece);
        facts.pieces.insert(piece);
        facts.plainBalloons += piece.kind == PieceKind::Plain && cell.layers().cover == Cover::None;
        facts.ingredients += piece.kind == PieceKind::Ingredient;
    }
    // An entry from the top adds one piece, whatever its count. The loop over the pieces comes
    // after this, so that keys and shell generators from the top are included.
    for (const FromTopEntry& entry : level.fromTop.entries) facts.pieces.insert(pieceOf(entry.id));
    for (const PieceSpec& piece : facts.pieces) {
        if (piece.kind == PieceKind::Key) facts.keyColours.insert(piece.colour);
        facts.shellGenerators += piece.kind == PieceKind::ShellGenerator;
    }
    return facts;
}

bool has(const Facts& facts, PieceKind kind) {
    return std::ranges::any_of(facts.pieces, [&](const PieceSpec& piece) { return piece.kind == kind; });
}

// The rules that a text of the document shows.
void checkText(const pugi::xml_node root, const LevelDocument& level) {
    for (const pugi::xpath_node& found : root.select_nodes("//*[text()]")) {
        const std::string_view name = found.node().name(), text = found.node().text().get();
        if (text.find(',') == text.npos) continue;
        EXPECT_THAT(itemsOf(text), testing::Not(testing::Contains(""))) << name << " has an empty item: " << text;
    }
    // A missing element reads as empty text, which is one item, so its absence fails here too.
    EXPECT_EQ(itemsOf(root.child("Objectives").text().get()).size(), objectiveCount);
    EXPECT_EQ(itemsOf(root.child("Star").text().get()).size(), 3u);
    const std::string_view mode = root.child("Mode").text().get();
    EXPECT_TRUE(mode == "Moves" || mode == "Time") << mode;

    // The lengths are gathered over both grids, so cells and pieces must be equally wide. The rows
    // are counted anew for each grid and compared with the height of the board.
    std::set<size_t> lengths;
    size_t rows = 0;
    for (const char* name : {"BlockTag", "CandyTag"}) {
        rows = 0;
        for (const pugi::xpath_node& row : root.select_nodes(fmt::format("//{}", name).c_str())) {
            lengths.insert(itemsOf(row.node().text().get()).size());
            ++rows;
        }
        // Without piece rows every piece is drawn at random.
        if (rows > 0) EXPECT_EQ(rows, static_cast<size_t>(level.board.rows)) << name;
    }
    EXPECT_EQ(lengths.size(), 1u) << "the grids are not one rectangle";
    for (const pugi::xpath_node& row : root.select_nodes("//BlockTag")) {
        for (const int code : integersOf(row.node().text().get()))
            EXPECT_TRUE((code >= 0 && code <= 47) || (code >= 50 && code <= 52)) << "cell code " << code;
    }

    const auto present = [&](const char* name) {
        return !root.select_nodes(fmt::format("//{}", name).c_str()).empty();
    };
    if (present("SwipeRow") || present("SwipeCol")) EXPECT_TRUE(present("SwipeMode"));
    for (const char* robots : {"topMovingObj", "bottomMovingObj"}) {
        if (present(robots)) EXPECT_TRUE(present(fmt::format("{}AddMove", robots).c_str())) << robots;
    }
    for (const pugi::xpath_node& found : root.select_nodes("//*[text()]")) {
        const std::string_view name = found.node().name();
        // Numbers are read only from names with these endings, because other elements, such as
        // Mode, hold words, on which integersOf would throw.
        const std::vector<int> values = name.ends_with("Interval") || name.ends_with("GiftCount")
                                            ? integersOf(found.node().text().get())
                                            : std::vector<int>{};
        if (name.ends_with("Interval")) EXPECT_THAT(values, testing::Each(testing::Gt(0))) << name;
        if (name.ends_with("GiftCount")) EXPECT_THAT(values, testing::Each(testing::Lt(10))) << name;
    }
    // The three lists run side by side, one item for each plane, so two items in ColorNoDC need
    // two in both others.
    if (const pugi::xml_node dc = root.child("ColorToDisplayDC")) {
        const size_t planes = itemsOf(dc.child("ColorNoDC").text().get()).size();
        EXPECT_GT(planes, 0u);
        EXPECT_EQ(itemsOf(dc.child("ColorProbDC").text().get()).size(), planes);
        EXPECT_EQ(itemsOf(dc.child("ColorCountDC").text().get()).size(), planes);
    }
    if (level.boss.mode != BossMode::None) {
        const char* hits = level.boss.mode == BossMode::First ? "ColorForBossHit" : "ColorForBoss2Hit";
        // The test for presence is needed because itemsOf gives one item even for a missing
        // element, which would pass as one colour.
        const size_t colours = present(hits) ? itemsOf(root.child(hits).text().get()).size() : 0;
        EXPECT_TRUE(colours >= 1 && colours <= 3) << hits << " names " << colours << " colours";
    }
    // A missing NoOfColors reads as 0 and so also asks for a colour window.
    if (root.child("NoOfColors").text().as_int() < 7)
        EXPECT_FALSE(level.colours.windows.empty()) << "NoOfColors alone leaves all seven colours in play";

    // One counter for each arrival that carries one; shells and bunches have no default.
    const auto carriers = std::ranges::count_if(level.fromTop.entries,
                                                [](const FromTopEntry& entry) { return carriesCounter(entry.id); });
    // Without a Counter element, arrivals that carry a counter are accepted as long as none of
    // them is a shell or a bunch.
    const bool needsCounter = std::ranges::any_of(
        level.fromTop.entries, [](const FromTopEntry& entry) { return isShell(entry.id) || isBunch(entry.id); });
    if (const pugi::xml_node counter = root.child("FromTop").child("Counter"))
        EXPECT_EQ(std::ssize(itemsOf(counter.text().get())), carriers) << "FromTop/Counter";
    else
        EXPECT_FALSE(needsCounter) << "shells or bunches from the top without FromTop/Counter";

    // An outline is written "10" and its number; a plain size is rows by columns.
    for (const char* sizes : {"RingSizeRow", "PrincessSizeRow"}) {
        // Such a size ends in its outline's number: 103 is outline 3 and 1012 is outline 12, which
        // the bird check below recovers with % 100. A size of 112 is refused.
        for (const std::string& item :
             present(sizes) ? itemsOf(root.child(sizes).text().get()) : std::vector<std::string>{})
            if (std::stoi(item) > 99) EXPECT_TRUE(item.starts_with("10")) << sizes << " " << item;
    }
    if (present("PrincessSizeRow") && !level.cages.birds.empty()) {
        const std::vector<int> rows = integersOf(root.child("PrincessSizeRow").text().get()),
                               columns = integersOf(root.child("PrincessSizeCol").text().get());
        // An assertion, because the loop indexes the birds by the rows. A plain bird of 2 rows and
        // 3 columns must have kept 6 cells; fewer mean that some fell outside the board.
        ASSERT_EQ(rows.size(), level.cages.birds.size());
        for (size_t index = 0; index < rows.size(); ++index) {
            const size_t cells = rows[index] > 99 ? birdShape(rows[index] % 100).cells.size()
                                                  : static_cast<size_t>(rows[index] * columns.at(index));
            EXPECT_EQ(level.cages.birds[index].cells.size(), cells)
                << "bird " << index << " is not wholly on the board";
        }
    }
}

// Once every cover and stopping piece is gone, new pieces must still reach each cell, straight down or from the side.
void checkEveryCellIsFed(const BoardLayout& board) {
    // A column starts out falling, because new pieces enter at the top. `falling` says whether
    // they still come down that column, `fed` whether a cell can pass one on to the cells
    // diagonally below.
    std::vector<bool> fed(board.cells.size()), falling(static_cast<size_t>(board.columns), true);
    const auto isFed = [&](CellPos pos) { return board.contains(pos) && fed[board.indexOf(pos)]; };
    // The cells must come row by row from the top, because each looks at results of the row above.
    for (size_t index = 0; index < board.cells.size(); ++index) {
        const CellPos pos = board.posOf(index);
        const CellCode code = board.cells[index].code;
        // Pieces fall through an open gap: the column keeps its state, but the gap itself stays
        // unfed and hands nothing on sideways.
        if (code == CellCode::OpenGap) continue;
        const bool stops = code == CellCode::ClosedGap || code == CellCode::JamSource;
        // If the first two cells of the top row stop pieces, the cell below the first gets
        // nothing: its column is cut, up left is off the board and up right is unfed. If only the
        // first stops them, the second feeds it from the side and its column falls again from
        // there.
        const bool reached = falling[pos.column] || isFed(pos + CellPos{-1, -1}) || isFed(pos + CellPos{-1, 1});
        falling[pos.column] = reached && !stops;
        fed[index] = falling[pos.column];
        if (!stops) EXPECT_TRUE(reached) << "no new piece reaches row " << pos.row << ", column " << pos.column;
    }
}

// The rules that the level as the game reads it shows.
void checkLevel(const LevelDocument& level) {
    const Facts facts = factsOf(level);
    const bool timed = level.general.mode == LevelMode::Time;
    checkEveryCellIsFed(level.board);
    EXPECT_GE(facts.plainBalloons, 5);

    for (const OrderSetup& order : level.goals.orders) {
        EXPECT_FALSE(number(order.id) >= 16 && number(order.id) <= 19) << "order " << number(order.id);
        if (order.id == OrderId::Jumper) EXPECT_TRUE(has(facts, PieceKind::Jumper));
        if (order.id == OrderId::Bee) EXPECT_TRUE(has(facts, PieceKind::BeeInJar));
    }
    EXPECT_LE(objectiveTargets(level).size(), level.boss.mode == BossMode::None ? objectiveSlotCount : 3u);

    for (const PieceSpec& piece : facts.pieces) {
        // A lock of any colour is let through; one with a colour needs a key of that same colour,
        // on the board or from the top.
        if (piece.kind == PieceKind::Lock && piece.colour != Colour::Any)
            EXPECT_TRUE(facts.keyColours.contains(piece.colour)) << "a lock without its key";
    }
    if (has(facts, PieceKind::DoubleCounterBox))
        EXPECT_FALSE(level.surprises.planes.entries.empty()) << "ColorToDisplayDC";
    if (facts.pieces.contains({PieceKind::Star}))
        EXPECT_TRUE(facts.pieces.contains({PieceKind::Star, Colour::Any, PieceVariant::StarTarget}))
            << "a star without its target";
    EXPECT_LE(facts.shellGenerators, static_cast<int>(level.pieceValues.shellGenerators.size()));
    if (has(facts, PieceKind::Teddy)) {
        std::set<Colour> colours;
        for (const ColourWindow& window : level.colours.windows) {
            // The index is the colour's number, and index 0 is passed over. Any weight but 0
            // counts, also -1, and the colours are gathered over all windows, so the two need not
            // share one.
            for (size_t colour = 1; colour < window.weights.values.size(); ++colour) {
                if (window.weights.values[colour] != 0) colours.insert(static_cast<Colour>(colour));
            }
        }
        EXPECT_TRUE(level.colours.windows.empty() || colours.size() >= 2) << "a teddy needs two colours";
    }
    for (const RingSetup& ring : level.cages.rings) {
        EXPECT_TRUE(ring.number >= 1 && ring.number <= 3);
        constexpr std::array bombs{6, 11, 9};
        // Ring 2 may have a health of 11, ring 3 only 9. The clamp keeps the index within the
        // array when the number has already failed above, so the other rules are still checked
        // instead of at() throwing.
        EXPECT_LE(ring.health, bombs.at(static_cast<size_t>(std::clamp(ring.number, 1, 3) - 1)));
    }
    for (const WallSetup& wall : level.board.walls) {
        if (wall.breakable) EXPECT_TRUE(wall.hits == 1 || wall.hits == 2);
    }
    if (level.boss.mode != BossMode::None) {
        EXPECT_GE(level.boss.health, 29) << "a dart would do no harm";
        EXPECT_GT(level.boss.attackInterval, 0);
    }
    if (level.goals.objectives[Objective::Ingredients]) {
        // Unlike the facts, this adds the full count of an entry: 2 on the board and one entry of
        // 3 satisfy an objective of 5.
        int ingredients = facts.ingredients;
        for (const FromTopEntry& entry : level.fromTop.entries)
            ingredients += entry.id == FromTopId::Ingredient ? entry.count : 0;
        EXPECT_GE(ingredients, level.goals.totalIng) << "fewer fish than the objective asks for";
    }
    EXPECT_FALSE(level.creatures.suckingObjectInterval > 0 && !level.conveyors.lines.empty()) << "sucker and conveyors";
    for (const FromTopCounter& counter : level.fromTop.counters) {
        if (pieceOf(counter.id).kind == PieceKind::Gift)
            EXPECT_THAT(counter.values.numbers, testing::Each(testing::Lt(10))) << "a gift's counter";
    }
    if (timed) {
        EXPECT_EQ(level.creatures.topSpider.count, 0);
        EXPECT_EQ(level.creatures.topBubbleFish.count, 0);
        EXPECT_TRUE(level.creatures.topMovingObj.empty() && level.creatures.bottomMovingObj.empty());
        EXPECT_LE(level.creatures.suckingObjectInterval, 0);
        EXPECT_EQ(level.boss.mode, BossMode::None);
        EXPECT_TRUE(level.fromTop.entries.empty()) << "a schedule by moves on a timed level";
    }
}

void checkDocument(const std::string& text, std::string_view fileName) {
    // The text is read twice: as plain XML for the rules on the text, and by parseLevel for those
    // on the level. The assertion leaves only this function, so the caller goes on to its next
    // document.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text.c_str()));
    try {
        // If the reader refuses the text, its message becomes the failure and neither check runs,
        // since both need the level.
        const LevelDocument level = parseLevel(text, fileName);
        checkText(document.document_element(), level);
        checkLevel(level);
    } catch (const LevelError& error) {
        ADD_FAILURE() << error.what();
    }
}

TEST(Documents, EveryShippedDocumentKeepsTheRules) {
    for (const Row& row : campaign().table()) {
        SCOPED_TRACE(row.id.name());
        checkDocument(LoadNormalLevel("Level-" + row.id.name()).value(), row.id.fileName());
    }
}

// A small sound level, and what breaks it. `rows` are the cells of the top row and, after a "/", of the others.
std::string fixture(std::string_view rows, std::string_view more,
                    std::string_view objectives = "True,False,False,False,False,False,False,False") {
    std::string text = "<Level><Block>";
    // Without a slash the same cells fill all six rows. The five NoOfColors come with a
    // ColorToDisplay window, because checkText refuses fewer than seven colours without one.
    const size_t slash = rows.find('/');
    const std::string_view top = rows.substr(0, slash), others = slash == rows.npos ? rows : rows.substr(slash + 1);
    for (int row = 0; row < 6; ++row) text += fmt::format("<BlockTag>{}</BlockTag>", row == 0 ? top : others);
    return text + fmt::format(
                      "</Block><NoOfColors>5</NoOfColors><ColorToDisplay><ProbCount>99</ProbCount>"
                      "<Probability>-1,-1,-1,-1,-1,0,0</Probability></ColorToDisplay><Star>0,0,0</Star>"
                      "<Mode>Moves</Mode><NoOfMoves>20</NoOfMoves><Objectives>{}</Objectives>"
                      "<TargetScore>5000</TargetScore>{}</Level>",
                      objectives, more);
}

TEST(Documents, TheRulesCatchABrokenDocument) {
    constexpr std::string_view plain = "46,46,46,46,46,46";
    // Each text goes with a part of the complaint it must cause, or with nothing if it must pass.
    // That part may come from a message, from the reader's own error or from the source text of an
    // expectation, as with "objectiveCount" and "SwipeMode", so renaming those breaks the case.
    const std::vector<std::pair<std::string, std::string_view>> cases{
        {fixture(plain, ""), ""},
        {fixture(plain, "", "True,False,False"), "objectiveCount"},
        {fixture("46,46,46,46,46,48", ""), "48 is not a cell code"},
        {fixture("1,46,46,46,46,1/46,46,46,46,46,46", ""), ""},
        {fixture("1,1,46,46,46,46/46,46,46,46,46,46", ""), "no new piece reaches row 1, column 0"},
        {fixture(plain, "<SwipeRow><RowId>2</RowId><Direction>1</Direction><Interval>2</Interval></SwipeRow>"),
         "SwipeMode"},
        {fixture(plain, "<SuckingObjectInterval>0</SuckingObjectInterval>"), "SuckingObjectInterval"},
        {fixture(plain, "<normalGiftCount>12</normalGiftCount>"), "normalGiftCount"},
        {fixture(plain,
                 "<topMovingObj>2</topMovingObj><topMovingObjCounter>3</topMovingObjCounter>"
                 "<topMovingObjInterval>4</topMovingObjInterval>"),
         "topMovingObj"},
        {fixture(plain, "<IngredientEntryCol>1,,2</IngredientEntryCol>"), "empty item"},
        {fixture(plain, "<Orders><No>18</No><Counts>5</Counts></Orders>",
                 "False,False,True,False,False,False,False,False"),
         "order 18"},
        {fixture(plain, "<bossHealth>20</bossHealth><bossAttackInterval>4</bossAttackInterval>",
                 "False,False,False,False,False,False,True,False"),
         "ColorForBossHit"},
    };
    for (const auto& [text, complaint] : cases) {
        SCOPED_TRACE(complaint);
        testing::TestPartResultArray results;
        {
            // Failures are collected in `results` instead of failing the test, but only until this
            // block ends. The expectations on the messages must stay outside it, or they would be
            // swallowed too.
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            checkDocument(text, "fixture.xml");
        }
        std::string messages;
        // The messages are joined because one broken document can break several rules; a case asks
        // only that its own complaint is among them.
        for (int index = 0; index < results.size(); ++index) messages += results.GetTestPartResult(index).message();
        if (complaint.empty())
            EXPECT_EQ(messages, "");
        else
            EXPECT_THAT(messages, testing::HasSubstr(std::string(complaint)));
    }
}

// The outline alone: where the board has cells.
std::string outlineOf(const LevelDocument& level) {
    // The size comes first so that different shapes with the same run of cells stay apart: 2x3 and
    // 3x2 boards without gaps both give ######.
    std::string outline = fmt::format("{}x{} ", level.board.rows, level.board.columns);
    for (const CellSetup& cell : level.board.cells) outline += isGap(cell.code) ? '.' : '#';
    return outline;
}

TEST(Documents, NeighboursHaveOutlinesOfTheirOwn) {
    std::string last;
    for (int number = 1; number <= Constants::InGameLevels; ++number) {
        const std::string outline = outlineOf(parseLevel(LoadNormalLevel(fmt::format("Level-{}", number)).value(), ""));
        EXPECT_NE(outline, last) << "levels " << number - 1 << " and " << number;
        last = outline;
    }
}

TEST(Documents, TheBossesComeWhereTheMapExpectsThem) {
    const auto bossOf = [](int number) {
        return parseLevel(LoadNormalLevel(fmt::format("Level-{}", number)).value(), "").boss.mode;
    };
    for (const int number : {46, 47, 50, 1008, 1069}) EXPECT_NE(bossOf(number), BossMode::None) << number;
    EXPECT_EQ(bossOf(46), BossMode::First);
    EXPECT_EQ(bossOf(631), BossMode::Second);
    for (int number = 1; number < 46; ++number) EXPECT_EQ(bossOf(number), BossMode::None) << number;
    // Levels 46 to 630 may have the first kind of boss or none, but not the second, which must not
    // come before 631.
    for (int number = 46; number < 631; ++number) EXPECT_NE(bossOf(number), BossMode::Second) << number;
}

}  // namespace
}  // namespace puffmere::levels
