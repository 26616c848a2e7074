// Whatever the table proxy answers, reading it breaks nothing: the reply of every kind, its rows as table rows, and
// those rows as the game's records and through the profile's merge.
// The input is the reply's body. Start from tests/fuzz/proxy_reply/.
#include <cstdint>

#include "backend/cloud_records.h"
#include "backend/profile_merge.h"
#include "backend/proxy/aws_php.h"

namespace {

using namespace puffmere;

void readAsRecords(const Item& row) {
    const UsersProfileData profile = decodeRecord(row, cloud_fields::profile);
    decodePurchaseLogRow(row);
    decodeRecord(row, cloud_fields::level);
    ProfileLoadInput input;
    input.row = {profile.Unique_Id.value_or(""),
                 profile.LastUnlockedLevel,
                 profile.Gold,
                 profile.CoinsToAdd,
                 profile.PurchasedCoins,
                 profile.SpentCoins,
                 profile.FreeCoins,
                 profile.FirstPlayingDay.value_or(""),
                 profile.UserName.value_or(""),
                 profile.XmlName.value_or(""),
                 profile.UserOfferId,
                 profile.UserOfferStartDate.value_or("")};
    input.totalLevels = 4335;
    const ProfileLoadPlan plan = mergeProfileOnLoad(input);
    if (plan.lastUnlockedLevel < 0 || plan.lastUnlockedLevel > 4335) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WebResult answer{{}, std::string(reinterpret_cast<const char*>(data), size)};
    for (const AWSOperation kind :
         {AWSOperation::Update, AWSOperation::Insert, AWSOperation::Scan, AWSOperation::Quary}) {
        const ServerResponce response = ServerResponceParsing(answer, kind);
        if (!response.Result) continue;
        for (const Item& row : ConvertPHPtoAWS(*response.Result)) readAsRecords(row);
    }
    return 0;
}
