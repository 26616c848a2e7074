// Whatever the table and storage services answer, reading it breaks nothing: a page of rows, the writes a batch hands
// back, a bucket listing and an error, and the rows as the game's records.
// The input is the answer's body. Start from tests/fuzz/remote_reply/.
#include <cstdint>

#include "backend/cloud_records.h"
#include "platform/remote_cloud.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace puffmere;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const PageResult page = remote_answers::tablePage(body);
    for (const Item& row : page.items) {
        decodeRecord(row, cloud_fields::profile);
        decodeRecord(row, cloud_fields::level);
        decodePurchaseLogRow(row);
    }
    remote_answers::unprocessedWrites(body, "game_");
    const ListObjectsResult listing = remote_answers::objectListing(body);
    if (listing.ok() && listing.nextContinuationToken && listing.nextContinuationToken->empty()) std::abort();
    for (const int status : {0, 400, 403, 404, 500}) errorOf({status, body, "refused"});
    return 0;
}
