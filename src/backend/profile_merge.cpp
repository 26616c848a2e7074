#include "backend/profile_merge.h"

#include <algorithm>
#include <limits>

#include "engine/core/text.h"

namespace puffmere {

namespace {

bool isEmptyText(std::string_view text) { return text.empty() || text == "NA"; }

OfferCourse offerCourse(const ProfileLoadInput& input) {
    const int offer = input.row.UserOfferId;
    if (offer >= 1 && offer <= 99) return OfferCourse::Resume;
    const bool rested =
        isEmptyText(input.row.UserOfferStartDate) ||
        input.daysSinceOfferStart.value_or(std::numeric_limits<double>::infinity()) > input.offerRestDays;
    if (!rested) return OfferCourse::NoCheck;
    return input.specialMode ? OfferCourse::AsItWas : OfferCourse::CheckForNew;
}

}  // namespace

bool isChosenName(std::string_view name, std::string_view shortId) {
    const std::string_view text = engine::trim(name);
    return !text.empty() && text != "Guest User" && text != shortId;
}

std::vector<std::string> levelFileNames(std::string_view xmlName) {
    std::vector<std::string> names;
    if (isEmptyText(engine::trim(xmlName))) return names;
    while (!xmlName.empty()) {
        const auto comma = xmlName.find(',');
        const std::string_view part = engine::trim(xmlName.substr(0, comma));
        if (!part.empty()) names.emplace_back(part);
        if (comma == std::string_view::npos) break;
        xmlName.remove_prefix(comma + 1);
    }
    return names;
}

ProfileLoadPlan mergeProfileOnLoad(const ProfileLoadInput& input) {
    const ProfileRow& row = input.row;
    const DeviceProfile& device = input.device;
    const int rowLevel = std::clamp(row.LastUnlockedLevel, 0, std::max(input.totalLevels, 1));

    ProfileLoadPlan plan;
    plan.adoptProgress = rowLevel >= device.LastUnlockedLevel;
    plan.coins = mergeCoinsOnLoad(row, device, input.logged, input.totalLevels);
    plan.lastUnlockedLevel = plan.adoptProgress ? rowLevel : device.LastUnlockedLevel;
    if (plan.adoptProgress) plan.firstPlayingDay = row.FirstPlayingDay;
    // The device takes the row's id with its progress. A guest that merges with the row of the account that it logged
    // in to takes it ahead of it too, with its own further progress: the account stays one row, its own, which has
    // its purchase log and the coins of its other devices.
    const bool joinsTheRow = !device.Unique_Id.empty() && device.Unique_Id != row.Unique_Id;
    if (plan.adoptProgress || joinsTheRow) plan.uniqueId = row.Unique_Id;
    // The device shows the row's name, unless that is only a stand-in and the player has chosen one here.
    plan.userName = isChosenName(row.UserName, device.shortId) || !isChosenName(device.UserName, device.shortId)
                        ? row.UserName
                        : device.UserName;

    plan.offer = offerCourse(input);
    plan.levelFiles = levelFileNames(row.XmlName);
    return plan;
}

ProfileSavePlan refreshProfileOnSave(const ProfileRow& row, const DeviceProfile& device, std::string_view socialName,
                                     const CoinCredits& logged) {
    ProfileSavePlan plan;
    plan.coins = mergeCoinsOnSave(row, device, logged);
    plan.LastUnlockedLevel = std::max(row.LastUnlockedLevel, device.LastUnlockedLevel);
    if (isChosenName(device.UserName, device.shortId))
        plan.UserName = device.UserName;
    else if (row.UserName.empty())
        plan.UserName = socialName;
    else
        plan.UserName = row.UserName;
    return plan;
}

AccountDecision decideAccount(std::vector<ProfileRow> found, std::string_view meId, std::string_view previousFacebookId,
                              std::string_view currentUniqueId) {
    // A row without an id is garbled and can be nobody's profile.
    std::erase_if(found, [](const ProfileRow& row) { return engine::trim(row.Unique_Id).empty(); });
    // The most advanced profile, then the richest; equal ones keep the table's order.
    std::ranges::stable_sort(found, [](const ProfileRow& a, const ProfileRow& b) {
        if (a.LastUnlockedLevel != b.LastUnlockedLevel) return a.LastUnlockedLevel > b.LastUnlockedLevel;
        return a.Gold > b.Gold;
    });
    const bool guestBefore = previousFacebookId.empty() || previousFacebookId == GuestFacebookId;
    const bool sameAccount = meId == previousFacebookId;

    AccountDecision decision;
    if (!found.empty()) {
        const std::string& best = found.front().Unique_Id;
        if (guestBefore) {
            decision = {AccountCase::FirstLoginKnownAccount, best, best != currentUniqueId};
        } else if (!sameAccount) {
            decision = {AccountCase::ChangedAccountKnown, best, true};
        } else {
            decision = {AccountCase::SameAccountAgain, std::string(currentUniqueId), false};
        }
    } else if (guestBefore) {
        decision.course = AccountCase::FirstLoginNewAccount;
    } else if (!sameAccount) {
        decision = {AccountCase::ChangedAccountNew, {}, true};
    }
    return decision;
}

}  // namespace puffmere
