// The operators' coins on their way from the profile row to the wallet, kept on the device from before the save that
// takes them is sent until they are paid or known not to have been taken, so that a game killed in between pays them
// exactly once:
//   1. before the save goes: the row, the grant, a receipt and the balance, written through;
//   2. the save clears the row's grant and marks it with the receipt, on the condition that the grant is still there;
//   3. its answer is noted, written through, and the wallet credited;
//   4. the entry goes.
// Killed before 3, the next read of the row tells: the receipt in the row means the save landed, and the grant is
// paid then; no receipt, and it was not taken. Killed after 3, the balance at the next launch tells whether the credit
// was made. One grant is on its way at a time; a save meanwhile leaves the row's grant alone.
#pragma once

#include <optional>
#include <string>

namespace puffmere {

struct PendingGrant {
    std::string rowId;
    std::string receipt;
    int grant = 0;
    // Before the save; once it has answered, just before the credit.
    int balanceBefore = 0;
    // The save's success came back, and the credit follows at once.
    bool answered = false;
};

namespace grant_ledger {

// The row attribute that holds the receipt of the save that took the last grant.
inline constexpr std::string_view receiptAttribute = "GrantReceipt";

std::optional<PendingGrant> pending();
// Step 1: a new entry with a fresh receipt, or nothing while another grant is on its way.
std::optional<PendingGrant> begin(std::string rowId, int grant, int balance);
// Step 3, then the credit through `pay`, then step 4.
void paid(void (*pay)(int grant));
// The save failed: `certain` when the service refused it, so that nothing was taken; otherwise (no answer) the next
// read of the row tells.
void dropped(bool certain);
// At launch: an answered grant whose credit may not have been made is paid now, and the entry goes.
void settleAtLaunch(void (*pay)(int grant));
// After a read of the row `rowId`, with the receipt it holds: an unanswered grant of that row is paid if its save
// landed, and the entry goes either way.
void settleAfterRead(const std::string& rowId, const std::optional<std::string>& rowReceipt, void (*pay)(int grant));

}  // namespace grant_ledger
}  // namespace puffmere
