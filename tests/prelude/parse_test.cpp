/*
 * Feeds fixed texts to the number, list and date helpers and compares the exact results. Parsers
 * that take a fallback are tested through it: a refused text must give the fallback back. Those
 * without one must throw, as the float handle does, or return an empty result, as the date parser
 * does. The tests share no state, so they can run in any order.
 */
#include "prelude/parse.h"

#include "core/date_time.h"
#include "core/lists.h"
#include "support/test.h"

namespace puffmere {
namespace {

TEST(Parse, Integers) {
    EXPECT_EQ(TryParseInt(" 42\n", 7), 42);
    EXPECT_EQ(TryParseInt("-5", 7), -5);
    EXPECT_EQ(TryParseInt("+5", 7), 5);
    // The fallback 7 is the value of none of these texts, so getting it back proves a refusal.
    // 2147483648 is one more than a 32-bit int can hold.
    for (const char* text : {"", " ", "-", "+-5", "1,000", "1.0", "4 2", "2147483648", "0x10"}) {
        EXPECT_EQ(TryParseInt(text, 7), 7) << text;
    }
    EXPECT_EQ(parseInt64("4102444800"), 4102444800);
}

TEST(Parse, Decimals) {
    EXPECT_EQ(parseFloat("1,234.5"), 1234.5f);
    EXPECT_EQ(parseFloat(" -.5e1 "), -5.0f);
    // A comma may group whole digits, as in 1,234.5, but may neither lead nor follow the decimal
    // point. 1e99 is a well-formed number too large for a float.
    for (const char* text : {"", "abc", "nan", "-inf", "1e99", ",5", "1.2,3", "$0.99"}) {
        EXPECT_EQ(TryParseFloat(text, 0.99f), 0.99f) << text;
    }
    EXPECT_THROW(FloatParseHandle("abc"), std::invalid_argument);
}

TEST(Lists, AUniqueAddKeepsTheFirstAndAReadOnlyTableRefusesChanges) {
    std::vector<int> list{1, 2};
    EXPECT_FALSE(AddUniqueToList(2, list));
    EXPECT_TRUE(AddUniqueToList(3, list));
    EXPECT_THAT(list, testing::ElementsAre(1, 2, 3));

    std::map<std::string, int> table{{"a", 1}};
    ReadOnlyDictionary view(table);
    int value = 0;
    EXPECT_TRUE(view.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(view.TryGetValue("b", value));
    // The view refers to the table and holds no copy, so an entry added to the table afterwards
    // shows through it.
    table["b"] = 2;
    EXPECT_TRUE(view.contains({"b", 2}));
    EXPECT_THAT([&] { view.Add("c", 3); },
                testing::ThrowsMessage<std::logic_error>(testing::StrEq("This dictionary is read-only")));
    EXPECT_EQ(view.size(), 2u);
}

TEST(Parse, SplittingKeepsEmptyPieces) {
    EXPECT_THAT(split("a,,b,", ','), testing::ElementsAre("a", "", "b", ""));
    EXPECT_THAT(split("", ','), testing::ElementsAre(""));
}

TEST(DateTime, TextsReadBackAroundNoonAndMidnight) {
    // On the twelve-hour clock midnight and noon are both written as 12, and only AM or PM tells
    // them apart.
    const std::pair<UnixTime, const char*> moments[] = {
        {1583539205, "3/7/2020 12:00:05 AM"},
        {1583582400, "3/7/2020 12:00:00 PM"},
        {4102444799, "12/31/2099 11:59:59 PM"},
        {earliestTime, "1/1/0001 12:00:00 AM"},
    };
    for (const auto& [moment, text] : moments) {
        EXPECT_EQ(generalDateTimeText(moment), text);
        EXPECT_EQ(parseDateTime(text), moment);
        EXPECT_EQ(parseDateTime(isoDateTimeText(moment)), moment);
    }
    EXPECT_EQ(parseDateTime("3/7/2020"), 1583539200);
    for (const char* text : {"", "soon", "2/30/2020", "13/1/2020", "3/7/2020 25:00"})
        EXPECT_FALSE(parseDateTime(text)) << text;
}

}  // namespace
}  // namespace puffmere
