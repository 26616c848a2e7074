/*
 * Pins down three plain functions over friends' data: shortName cuts a name to fit, unescapeName
 * decodes backslash escapes, and rankFriends turns a list of scores into a ranked board. Each test
 * feeds literal input and compares the result, so none of them drives the game or depends on
 * another.
 */
#include "social/names.h"
#include "social/leaderboard.h"

namespace puffmere {
namespace {

TEST(FriendNames, EachPlaceCutsTheFirstWordByCharacters) {
    struct Case {
        const char* name;
        // A word is cut only when it has more than longerThan characters, and then to keep
        // characters plus two dots. With 7 and 6, Maximil (7) stays whole and Maximili (8) becomes
        // "Maximi..". É counts as one, though UTF-8 stores it in two bytes.
        int longerThan, keep;
        const char* shown;
    } cases[] = {
        {"Alexandrina Smith", 11, 10, "Alexandrina"},
        {"Alexandrinas Smith", 11, 10, "Alexandrin.."},
        {"Bartholomew", 10, 9, "Bartholom.."},
        {"Maximil", 7, 6, "Maximil"},
        {"Maximili", 7, 6, "Maximi.."},
        {"Émilienne", 7, 6, "Émilie.."},
        {"Maximili", 7, 7, "Maximil.."},
        {"Bartholomew-Alexand", 19, 18, "Bartholomew-Alexand"},
        {"Bartholomew-Alexandr", 19, 18, "Bartholomew-Alexan.."},
        {"Bartholomew-Alexandé", 19, 18, "Bartholomew-Alexan.."},
        {"さくらさくらさくら", 7, 6, "さくらさくら.."},
        {"", 7, 6, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shortName(c.name, c.longerThan, c.keep), c.shown) << c.name;
}

TEST(FriendNames, EscapesBecomeCharactersAndABrokenOneLeavesTheName) {
    EXPECT_EQ(unescapeName(R"(Ren\u00e9e)"), "Renée");
    EXPECT_EQ(unescapeName(R"(Emoji \ud83d\ude00)"), "Emoji \xF0\x9F\x98\x80");
    EXPECT_EQ(unescapeName(R"(a\\b\/c)"), "a\\b/c");
    // Too few hex digits, an unknown letter, a backslash at the end or half a surrogate pair
    // returns the whole input unchanged.
    for (const char* broken : {R"(Ren\u00)", R"(Ren\q)", R"(end\)", R"(\ud83d alone)", R"(\ude00)"})
        EXPECT_EQ(unescapeName(broken), broken);
}

TEST(FriendLeaderboard, RanksByScoreKeepsArrivalOrderAndPinsALowPlace) {
    std::vector<FriendLevelScore> scores;
    scores.reserve(32);
    for (int i = 0; i < 30; ++i) scores.push_back({"f" + std::to_string(i), 1000 - i * 10});
    scores.push_back({"me", 725});
    scores.push_back({"stranger", 990});
    scores.push_back({"tie", 1000});
    const auto board = rankFriends(scores, "me", [](std::string_view id) { return id != "stranger"; });

    EXPECT_EQ(board.meRank, 31);
    EXPECT_EQ(board.myScore, 725);
    EXPECT_TRUE(board.pinned());
    ASSERT_EQ(board.rows.size(), 24u);
    EXPECT_EQ(board.rows[0].id, "f0");
    // "tie" arrives last with f0's 1000, so it follows f0, and f1 with 990 is third: equal scores
    // take separate places.
    EXPECT_EQ(board.rows[1].id, "tie");
    EXPECT_EQ(board.rows[2].id, "f1");
    EXPECT_EQ(board.rows[2].rank, 3);
    EXPECT_EQ(board.rows.back().rank, 24);
}

// The first three places show in the list's first rows; from the fourth on the player's place is pinned.
TEST(FriendLeaderboard, APlaceFromTheFourthOnIsPinned) {
    for (int place = 1; place <= 6; ++place) {
        std::vector<FriendLevelScore> scores;
        // For place 4 the scores ahead are 999, 998 and 997.
        for (int ahead = 1; ahead < place; ++ahead) scores.push_back({"f" + std::to_string(ahead), 1000 - ahead});
        scores.push_back({"me", 500});
        scores.push_back({"behind", 100});
        const auto board = rankFriends(scores, "me", [](std::string_view) { return true; });
        EXPECT_EQ(board.meRank, place);
        EXPECT_EQ(board.pinned(), place >= 4) << place;
    }
    // Without scores the rank is 0, meaning no place.
    EXPECT_EQ(rankFriends({}, "me", [](std::string_view) { return true; }).meRank, 0);
    EXPECT_FALSE(rankFriends({}, "me", [](std::string_view) { return true; }).pinned());
}

}  // namespace
}  // namespace puffmere
