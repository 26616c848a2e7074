/*
 * Feeds purchase histories to chooseOffer and checks the price, the offer and the reasoning it
 * reports, then checks the price ladder it climbs. In the cases here, the price is one step above
 * the dearest purchase when maxInEnd is true and the dearest purchase itself when it is false.
 */
#include "events/offer_choice.h"

namespace puffmere {
namespace {

struct ChoiceCase {
    const char* name;
    // With a share above 0 the examined purchases are the ones at the back, the oldest.
    std::vector<float> prices;  // newest first
    const char* condition;
    float price;
    int offerId;
    bool maxInEnd;
    // A percentage of the history, rounded to a whole count: 15% of 31 is 4.65 and examines 5, 33%
    // of 10 gives 3, and 50% of 5 examines 2. With 0 the short histories here are examined whole.
    int share;
    int examined;
};

class OfferChoiceRules : public testing::TestWithParam<ChoiceCase> {};

TEST_P(OfferChoiceRules, PickThePriceFromTheHistory) {
    const ChoiceCase& c = GetParam();
    const OfferChoice choice = chooseOffer(c.prices);
    EXPECT_EQ(choice.conditionId, c.condition);
    EXPECT_FLOAT_EQ(choice.price, c.price);
    EXPECT_EQ(choice.offerId, c.offerId);
    EXPECT_EQ(choice.maxInEnd, c.maxInEnd);
    EXPECT_EQ(choice.share, c.share);
    EXPECT_EQ(choice.examined, c.examined);
    EXPECT_EQ(choice.purchases, static_cast<int>(c.prices.size()));
}

std::vector<float> repeated(int count, float price, float earliest) {
    std::vector<float> prices(static_cast<size_t>(count), price);
    // The back is the oldest purchase. The count must be at least 1, as an empty vector has no
    // back.
    prices.back() = earliest;
    return prices;
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferChoiceRules,
    testing::Values(
        ChoiceCase{"OneCheapPurchase", {0.99f}, "1-1", 1.99f, 13, true, 0, 1},
        ChoiceCase{"TheEarliestOfTwoWasDearest", {4.99f, 14.99f}, "1-2-1", 24.99f, 5, true, 0, 2},
        ChoiceCase{"TheNewestOfTwoWasDearest", {14.99f, 4.99f}, "1-2-2", 14.99f, 4, false, 0, 2},
        ChoiceCase{"CheapButTheDearestLongAgo", {9.99f, 0.99f, 0.99f}, "2-1-2", 9.99f, 15, false, 0, 3},
        ChoiceCase{"CheapAndTheDearestLately", {0.99f, 9.99f, 0.99f}, "2-1-1", 14.99f, 4, true, 0, 3},
        ChoiceCase{"FiveExamineTwo", {19.99f, 19.99f, 19.99f, 29.99f, 19.99f}, "2-2-4", 34.99f, 6, true, 50, 2},
        ChoiceCase{
            "FiveWithTheDearestNewest", {29.99f, 19.99f, 19.99f, 19.99f, 19.99f}, "2-2-5", 29.99f, 6, false, 50, 2},
        ChoiceCase{"ThirtyOneExamineFive", repeated(31, 19.99f, 49.99f), "2-2-1", 74.99f, 8, true, 15, 5},
        ChoiceCase{"TwentyExamineFive", repeated(20, 19.99f, 49.99f), "2-2-2", 74.99f, 8, true, 25, 5},
        ChoiceCase{"TenExamineThree", repeated(10, 19.99f, 49.99f), "2-2-3", 74.99f, 8, true, 33, 3},
        ChoiceCase{"TheTopStepStays", {84.99f}, "1-2-1", 84.99f, 9, true, 0, 1},
        ChoiceCase{"AboveTheLadderNoOffer", {99.99f}, "1-2-1", 99.99f, -1, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OfferChoice, AnEmptyHistoryChoosesNothing) {
    const OfferChoice choice = chooseOffer({});
    EXPECT_EQ(choice.offerId, -1);
    EXPECT_EQ(choice.conditionId, "");
}

TEST(OfferChoice, TheLadderStepsAtItsBounds) {
    // A price on a step moves to the next one, except 84.99, which stays. Prices between steps
    // climb too: 29.99 goes to 34.99 in the cases above. Past the top, 85 gives 99.99, a price for
    // which chooseOffer has no offer.
    const std::pair<float, float> steps[] = {{0.99f, 1.99f},   {1.99f, 4.99f},   {4.99f, 9.99f},   {9.99f, 14.99f},
                                             {14.99f, 24.99f}, {24.99f, 34.99f}, {34.99f, 49.99f}, {49.99f, 74.99f},
                                             {74.99f, 84.99f}, {84.99f, 84.99f}, {85.0f, 99.99f}};
    for (const auto& [price, next] : steps) EXPECT_FLOAT_EQ(GetNextHigherIAP(price), next) << price;
}

}  // namespace
}  // namespace puffmere
