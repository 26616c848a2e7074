/*
 * Checks how the game's records turn into cloud rows and back, by the field lists that name each
 * column and the member it belongs to. The round trips fill a record with telling values, encode
 * it, decode it and compare; other tests hand the decoder garbled rows, or save into the embedded
 * tables to see what a save leaves of an existing row. Unset texts, unset numbers and the text
 * "NA" are told apart throughout, since the tables treat them differently.
 */
#include "backend/cloud_records.h"

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "platform/attribute_json.h"
#include "platform/cloud_fixture.h"
#include "support/folders.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The column names in the order in which `orderedAttributes` yields them, which a row looked up by
// name would not show.
template <class Record>
std::vector<std::string> names(const Record& record, std::span<const RecordField<Record>> fields) {
    std::vector<std::string> order;
    for (const auto& [name, value] : orderedAttributes(record, fields)) order.push_back(name);
    return order;
}

// Every field set to something of its own, so that a round trip shows each one.
template <class Record>
Record filled(std::span<const RecordField<Record>> fields) {
    // The number moves on with every field, so two texts or two whole numbers of one record never
    // match, and columns that were swapped would show.
    Record record;
    int next = 1;
    for (const auto& field : fields) {
        // The field holds one of several kinds of member pointer, and the visit picks a value by
        // the member's exact type. Whatever is not an int, bool or float gets a text, optional
        // texts included, so a new kind of number needs a branch of its own.
        std::visit(
            [&](auto member) {
                auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                // The third field gets 21 as a whole number or 0.75 as a float. Quarters are exact
                // in binary, so the way through text costs them nothing.
                if constexpr (std::is_same_v<Value, int>)
                    value = next * 7;
                else if constexpr (std::is_same_v<Value, bool>)
                    value = true;
                else if constexpr (std::is_same_v<Value, float>)
                    value = static_cast<float>(next) / 4;
                else
                    value = "text " + std::to_string(next);
            },
            field.member);
        ++next;
    }
    return record;
}

TEST(CloudRecords, EachRowHoldsItsFieldsInTheirOrderAndReadsBackWhole) {
    // The sizes pin the field lists: a column added or dropped has to be changed here too.
    EXPECT_EQ(cloud_fields::profile.size(), 39u);
    EXPECT_EQ(cloud_fields::paying.size(), 28u);
    EXPECT_EQ(cloud_fields::support.size(), 24u);

    const auto profile = filled(cloud_fields::profile);
    const std::vector<std::string> order = names(profile, cloud_fields::profile);
    EXPECT_THAT(std::vector(order.begin(), order.begin() + 4),
                ElementsAre("Unique_Id", "LastUnlockedLevel", "Gold", "FB_Id"));
    EXPECT_EQ(order.back(), "DeviceOS");
    // The records are compared by their encoded rows, whereas the level further down is compared
    // as a record.
    const UsersProfileData back = decodeRecord(encodeRecord(profile, cloud_fields::profile), cloud_fields::profile);
    EXPECT_EQ(encodeRecord(back, cloud_fields::profile), encodeRecord(profile, cloud_fields::profile));

    const auto paying = filled(cloud_fields::paying);
    EXPECT_EQ(encodeRecord(decodeRecord(encodeRecord(paying, cloud_fields::paying), cloud_fields::paying),
                           cloud_fields::paying),
              encodeRecord(paying, cloud_fields::paying));
    const auto support = filled(cloud_fields::support);
    EXPECT_EQ(encodeRecord(decodeRecord(encodeRecord(support, cloud_fields::support), cloud_fields::support),
                           cloud_fields::support),
              encodeRecord(support, cloud_fields::support));
    const auto level = filled(cloud_fields::level);
    EXPECT_EQ(decodeRecord(encodeRecord(level, cloud_fields::level), cloud_fields::level), level);

    PurchaseLogRow purchase;
    // The values go by the order in which the members are declared, so moving a member shifts
    // them: `true` has to land in `FbLogin` and the last 7 in `Id`, as the checks below confirm.
    purchase.purchase = {"us-east-1:a", "coins_1", "0.99", "2026-12-29", 40, 120, -1, true, 3, 2, 7};
    purchase.FB_Id = "1111111";
    const Item row = encodePurchaseLogRow(purchase);
    EXPECT_EQ(row.size(), 26u);
    // The row holds the flag as the number 1, and the currency code that was never set as "NA".
    EXPECT_EQ(row.at("FbLogin"), AttributeValue(1));
    EXPECT_EQ(row.at("CurrancyCode"), AttributeValue("NA"));
    const PurchaseLogRow read = decodePurchaseLogRow(row);
    EXPECT_EQ(read.purchase.Id, 7);
    EXPECT_TRUE(read.purchase.FbLogin);
    EXPECT_EQ(encodePurchaseLogRow(read), row);
}

// In a profile "NA" is a text like any other and is written, while an unset text leaves no
// attribute at all. Numbers are written even when unset, as 0. A level has both kinds of text: the
// unset `Category` is left out and the unset `CompTime` becomes "NA".
TEST(CloudRecords, UnsetTextsAreLeftOutAsEachTableSays) {
    UsersProfileData inserted;
    inserted.Unique_Id = "us-east-1:a";
    inserted.XmlName = "NA";
    inserted.UserOfferStartDate = "NA";
    const Item row = encodeRecord(inserted, cloud_fields::profile);
    EXPECT_FALSE(row.contains("OneSignalId"));
    EXPECT_FALSE(row.contains("IpAddress"));
    EXPECT_EQ(row.at("XmlName"), AttributeValue("NA"));
    EXPECT_EQ(row.at("CoinsToAdd"), AttributeValue(0));

    SupportData request;
    request.Unique_Id = "a";
    request.Email = "a@b.cd";
    const Item support = encodeRecord(request, cloud_fields::support);
    EXPECT_FALSE(support.contains("PurchasedGold")) << "an unset text is absent";
    EXPECT_EQ(support.at("Gems"), AttributeValue(0)) << "an unset number is 0";

    LevelData level;
    level.Unique_Id = "a";
    level.LevelNo = 3;
    EXPECT_FALSE(encodeRecord(level, cloud_fields::level).contains("Category"));
    EXPECT_EQ(encodeRecord(level, cloud_fields::level).at("CompTime"), AttributeValue("NA"));
}

// A field that cannot be read falls back to its default without spoiling the rest of the row. A
// number held as text and a text held as a number are still taken, so "12" gives 12 and 42 gives
// "42"; 2.5 is not cut to 2 but gives 0, and a column that no field names is passed over.
TEST(CloudRecords, AGarbledRowReadsAsFarAsItCan) {
    const auto row = itemFromJson(nlohmann::json::parse(R"({
        "Unique_Id": {"S": "a"}, "Gold": {"S": "lots"}, "LastUnlockedLevel": {"N": "1e12"},
        "ShopOpenCount": {"S": "12"}, "UserName": {"N": "42"}, "PlayingDay": {"N": "2.5"}, "Unknown": {"BOOL": true}})"));
    ASSERT_TRUE(row);
    const UsersProfileData profile = decodeRecord(*row, cloud_fields::profile);
    EXPECT_EQ(profile.Gold, 0);
    EXPECT_EQ(profile.LastUnlockedLevel, 0) << "beyond any whole number the game keeps";
    EXPECT_EQ(profile.ShopOpenCount, 12);
    EXPECT_EQ(profile.UserName, "42");
    EXPECT_EQ(profile.PlayingDay, 0);
    EXPECT_FALSE(profile.FB_Id) << "absent stays absent";
}

TEST(CloudRecords, ASaveKeepsWhatOtherOperationsAddedToTheRow) {
    engine::TemporaryFolder folder;
    // Declared after the temporary folder, so it is destroyed first, while that folder still
    // exists.
    const RestoredFolders restored;
    setCloudFolder(folder.path());
    EmbeddedTables& tables = EmbeddedCloud::instance().tables();
    // Stands for another operation that writes to the row first. ADD on an attribute that is not
    // there starts from zero, so the column becomes 1.
    ASSERT_TRUE(
        tables.updateItem({"pf_userprofile", {{"Unique_Id", "a"}}, "ADD Blast_Tournament :one", {}, {}, {{":one", 1}}})
            .ok());
    UsersProfileData profile;
    profile.Unique_Id = "a";
    profile.Gold = 950;
    profile.UserName = "Puff";
    // The save updates the record's own columns and names the key apart from them. Replacing the
    // whole row instead would lose `Blast_Tournament`, which the record does not know.
    const UpdateItemRequest save =
        recordSave<UsersProfileData>("pf_userprofile", profile, cloud_fields::profile, {"Unique_Id"});
    const WriteResult saved = tables.updateItem(save);
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    const auto row = tables.getItem({"pf_userprofile", {{"Unique_Id", "a"}}}).item;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at("Blast_Tournament"), AttributeValue(1));
    EXPECT_EQ(row->at("Gold"), AttributeValue(950));
    EXPECT_EQ(row->at("UserName"), AttributeValue("Puff"));

    // An unset text has to be removed explicitly: a save that merely skipped it would leave "Puff"
    // in the row.
    profile.UserName.reset();
    ASSERT_TRUE(
        tables.updateItem(recordSave<UsersProfileData>("pf_userprofile", profile, cloud_fields::profile, {"Unique_Id"}))
            .ok());
    EXPECT_FALSE(tables.getItem({"pf_userprofile", {{"Unique_Id", "a"}}}).item->contains("UserName"))
        << "unset is removed";
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

TEST(CloudRecords, ALiveOfferRowKeepsItsDecimalsAndReadsPastWhatItCannot) {
    const auto row = itemFromJson(nlohmann::json::parse(R"({
        "OfferId": {"N": "14"}, "Sku": {"S": "a,b"}, "Hours": {"N": "1.5"}, "CountdownHours": {"S": "soon"},
        "DiscountValue": {"N": "60"}})"));
    ASSERT_TRUE(row);
    const DynamicOfferDetails offer = decodeRecord(*row, cloud_fields::dynamicOffer);
    EXPECT_EQ(offer.OfferId, 14);
    EXPECT_FLOAT_EQ(offer.Hours, 1.5f);
    EXPECT_EQ(offer.CountdownHours, 0) << "a decimal that is no number";
    EXPECT_EQ(offer.Coins, 0) << "absent";

    ConditionalOfferData rule{.UniqueId = "a", .OfferDate = "2026-12-29", .Max_IAP = 4.99f};
    const Item written = encodeRecord(rule, cloud_fields::conditionalOffer);
    // As a double, 4.99f is about 4.98999977. Written that way the price would no longer equal
    // 4.99, so the encoder takes the shortest text that still reads back as the same float.
    EXPECT_EQ(written.at("Max_IAP"), *AttributeValue::number("4.99")) << "the shortest text of the float";
    // Equal sizes mean that no column was left out, unlike in a profile or a support request,
    // where unset texts are absent.
    EXPECT_EQ(written.size(), cloud_fields::conditionalOffer.size()) << "every text is written, an empty one too";
    EXPECT_FLOAT_EQ(decodeRecord(written, cloud_fields::conditionalOffer).Max_IAP, 4.99f);
}

}  // namespace
}  // namespace puffmere
