// The player's identity and records in the cloud.
#pragma once

#include <string>

namespace puffmere {

struct PurchaseDetails;

class DataBaseManager {
public:
    static DataBaseManager& Instance() {
        static DataBaseManager instance;
        return instance;
    }

    // The player's permanent id; empty until the cloud has given one.
    static inline std::string UniqueId;

    static std::string GetShortUniqueId() { return ""; }  // PENDING(backend)
    void InsertPurchaseData(const PurchaseDetails&) {}    // PENDING(backend)
    void UpdatePayingUserData() {}                        // PENDING(backend)
};

}  // namespace puffmere
