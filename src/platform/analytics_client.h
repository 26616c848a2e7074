// Where analytics reports go.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace puffmere {

// The name is a view and the value owns its text, so whatever the name points at must live until
// the report has been made; the constants of AnalyticsClient do. A value is either an int or a
// text: a fraction or a wider count has to be converted by the caller.
struct AnalyticsParameter {
    std::string_view name;
    std::variant<int, std::string> value;
};
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// Its constants view string literals, which live as long as the program, so they can be put into
// an AnalyticsParameter without a copy.
class AnalyticsClient {
public:
    // The names that the service itself gives a meaning.
    static constexpr std::string_view EventTutorialBegin = "tutorial_begin";
    static constexpr std::string_view EventTutorialComplete = "tutorial_complete";
    static constexpr std::string_view EventLevelStart = "level_start";
    static constexpr std::string_view EventLevelEnd = "level_end";
    static constexpr std::string_view EventLevelUp = "level_up";
    static constexpr std::string_view EventSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr std::string_view EventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr std::string_view ParameterLevel = "level";
    static constexpr std::string_view ParameterLevelName = "level_name";
    static constexpr std::string_view ParameterVirtualCurrencyName = "virtual_currency_name";
    static constexpr std::string_view ParameterItemName = "item_name";
    static constexpr std::string_view ParameterValue = "value";
    static constexpr std::string_view ParameterLocation = "location";

    virtual ~AnalyticsClient() = default;

    // Nothing is collected before this. A session ends after that many idle seconds.
    virtual void startCollecting(int sessionTimeout) = 0;
    virtual void setCurrentScreen(std::string_view screen) = 0;
    virtual void setUserId(std::string_view id) = 0;
    virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
    // The names and the parameters are borrowed for the call, so an implementation that reports
    // later has to copy them, the views inside the parameters included.
    virtual void logEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

AnalyticsClient& analyticsClient();

}  // namespace puffmere
