/*
 * Holds at most one grant entry in the preferences, which outlives the run, beside a receipt in
 * memory that marks a save still out in this run. begin() opens the entry, and paid() or dropped()
 * takes the save's answer. What a stopped game leaves is split by the answered flag:
 * settleAtLaunch() takes answered entries, settleAfterRead() the others.
 */
#include "backend/records/grant_ledger.h"

#include <random>

#include "app/core/wallet.h"
#include "engine/core/run_state.h"
#include "engine/engine.h"
#include "engine/storage/preferences.h"
#include "platform/kill_point.h"

namespace puffmere::grant_ledger {
namespace {

const engine::StringPref rowKey{"CloudGrant.Row"}, receiptKey{"CloudGrant.Receipt"};
const engine::IntPref grantKey{"CloudGrant.Coins"}, balanceKey{"CloudGrant.Balance"},
    answeredKey{"CloudGrant.Answered"};

// The receipt of this run's grant whose save is out: its answer settles it, not a read.
std::string& inFlight() {
    static engine::PerRun<std::string> receipt;
    return *receipt;
}

void writeThrough() {
    if (!engine::preferences().save()) engine::logWarning("the cloud grant's note could not be written");
}

void erase() {
    for (const std::string& key : {rowKey.key(), receiptKey.key(), grantKey.key(), balanceKey.key(), answeredKey.key()})
        engine::preferences().erase(key);
    writeThrough();
}

std::string freshReceipt() {
    std::random_device source;
    // Zero padding keeps each part at eight digits or more, so differing draws cannot run together
    // into one text.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", source(), source(), source(), source());
}

}  // namespace

std::optional<PendingGrant> pending() {
    if (!receiptKey.exists()) return std::nullopt;
    return PendingGrant{rowKey.get(), receiptKey.get(), grantKey.get(), balanceKey.get(), answeredKey.get() == 1};
}

std::optional<PendingGrant> begin(std::string rowId, int grant, int balance) {
    if (grant <= 0 || pending()) return std::nullopt;
    PendingGrant entry{std::move(rowId), freshReceipt(), grant, balance};
    rowKey.set(entry.rowId);
    grantKey.set(entry.grant);
    balanceKey.set(entry.balanceBefore);
    answeredKey.set(0);
    // pending() takes this key's presence as the entry's, so it is set after the values that
    // belong to it.
    receiptKey.set(entry.receipt);
    writeThrough();
    inFlight() = entry.receipt;
    return entry;
}

void paid(void (*pay)(int grant)) {
    const auto entry = pending();
    inFlight().clear();
    if (!entry) return;
    killPoint("grant-answered");
    answeredKey.set(1);
    // Replaces the balance from begin(), since coins may have moved while the save was out. Noted
    // at 70 with a grant of 50, a launch that finds 70 pays, and one that finds 120 does not.
    balanceKey.set(wallet().coins());
    writeThrough();
    killPoint("grant-noted");
    pay(entry->grant);
    killPoint("grant-credited");
    erase();
}

void dropped(bool certain) {
    // Cleared even without a certain answer; otherwise settleAfterRead() would pass over the entry
    // for the rest of the run.
    inFlight().clear();
    if (certain && pending()) erase();
}

void settleAtLaunch(void (*pay)(int grant)) {
    const auto entry = pending();
    if (!entry || !entry->answered || !inFlight().empty()) return;
    // Nothing changes the balance between the note and the credit, which come in one go.
    if (wallet().coins() == entry->balanceBefore) pay(entry->grant);
    erase();
}

void settleAfterRead(const std::string& rowId, const std::optional<std::string>& rowReceipt, void (*pay)(int grant)) {
    const auto entry = pending();
    if (!entry || entry->answered || entry->rowId != rowId || !inFlight().empty()) return;
    // A row without a receipt compares unequal, so nothing is paid for it.
    if (rowReceipt == entry->receipt) pay(entry->grant);
    erase();
}

}  // namespace puffmere::grant_ledger
