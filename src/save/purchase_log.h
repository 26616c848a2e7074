// "PurchaseDetails.dat": every purchase that the player has made, and what kind of customer that makes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "save/purchase_details.h"
#include "save/saved_file.h"

namespace puffmere {

class LevelProgress;

enum class PayingType { Normal, BabyFish, Whale, Frequent, Both };

// As cloud records and analytics spell it.
std::string_view payingTypeName(PayingType type);

class PurchaseLog {
public:
    // The price assumed for a product about which nothing is known.
    static constexpr float defaultPrice = 0.99f;

    // A purchase made on this device has been logged, with the count of purchases so far: the push topics and the
    // cloud follow it.
    static inline engine::Event<const PurchaseDetails&, int> OnPurchaseLogged;
    // After a purchase, the totals of a paying player have been worked out again, for the cloud's record of them.
    static inline engine::Event<> OnPayingTotalsRead;

    explicit PurchaseLog(const LevelProgress& levels);

    // Both are worked out by ReadPurchaseDetails. The highest price only rises during a run.
    float HighestInApp = 0;
    PayingType PayingUserType = PayingType::Normal;

    void load();
    void Delete_Purchase_Data();

    const std::vector<PurchaseDetails>& all() const { return purchases_; }
    int GetTotalPurchase() const { return static_cast<int>(purchases_.size()); }
    bool contains(std::string_view sku) const;
    // The price of the product's first logged purchase.
    float GetInappPrise(std::string_view sku) const;
    void getHighestInApp(float price);
    void ReadPurchaseDetails(bool shouldUpdateData);

    // A purchase made now.
    void CreatePurchaseDetailsNode(std::string sku, std::string price, int balance, int reason);
    // Coins that came with the cloud profile.
    void CreatePurchaseNodeFromAWS(std::string sku, std::string price, int balance, int reason);
    void CreatePurchaseNodeFromOldData(PurchaseDetails purchase);

private:
    void recordNow(std::string sku, std::string price, int balance, int reason);
    void append(PurchaseDetails purchase);
    void read(const pugi::xml_document& document);
    bool save() const;

    const LevelProgress& levels_;
    SavedFile file_;
    std::vector<PurchaseDetails> purchases_;
};

}  // namespace puffmere
