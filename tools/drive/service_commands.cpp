// What the game tells the services outside it: the analytics reports, the reminders it leaves with the device, the
// push topics that it follows, the adverts that it loads and shows, and the addresses that it asks the system to open.
// The services are the local stand-ins; what reaches them is seen here.
#include "drive/commands.h"
#include "platform/local_ad_network.h"
#include "platform/local_analytics_client.h"
#include "platform/local_device.h"
#include "platform/local_notifier.h"
#include "platform/local_push_client.h"

namespace puffmere::driver {
namespace {

// A long run is not asked after every report.
constexpr size_t mostKeptReports = 10000;

// Passes every report on to the stand-in, which keeps its own file, and remembers it with its frame.
class ReportRecorder : public AnalyticsClient {
public:
    Json taken() {
        Json answer = std::exchange(reports_, Json::array());
        if (dropped_ > 0) answer.push_back({{"kind", "dropped"}, {"count", std::exchange(dropped_, 0)}});
        return answer;
    }

    void startCollecting(int sessionTimeout) override {
        local().startCollecting(sessionTimeout);
        keep("start", "collection", {{"session_timeout", sessionTimeout}});
    }
    void setCurrentScreen(std::string_view screen) override {
        local().setCurrentScreen(screen);
        keep("screen", screen);
    }
    void setUserId(std::string_view id) override {
        local().setUserId(id);
        keep("user", id);
    }
    void setUserProperty(std::string_view name, std::string_view value) override {
        local().setUserProperty(name, value);
        keep("property", name, {{ParameterValue, std::string(value)}});
    }
    void logEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        local().logEvent(name, parameters);
        keep("event", name, parameters);
    }

private:
    static LocalAnalyticsClient& local() { return AnalyticsPort::local(); }

    void keep(std::string_view kind, std::string_view name, const AnalyticsParameters& parameters = {}) {
        if (reports_.size() >= mostKeptReports) return void(++dropped_);
        Json report{{"kind", kind},
                    {"name", name},
                    {"frame", Time::frame()},
                    {"seconds", Time::now(Clock::Real)},
                    {"parameters", Json::object()}};
        for (const AnalyticsParameter& parameter : parameters)
            std::visit([&](const auto& value) { report["parameters"][std::string(parameter.name)] = value; },
                       parameter.value);
        reports_.push_back(std::move(report));
    }

    Json reports_ = Json::array();
    int dropped_ = 0;
};

ReportRecorder* installed = nullptr;

// Before the game boots, so that nothing it reports is missed; and again in every new process-wide run, which starts
// with the stand-in.
const BeginsEveryRun recordsReports{[] {
                                        auto owned = std::make_unique<ReportRecorder>();
                                        installed = owned.get();
                                        AnalyticsPort::install(std::move(owned));
                                    },
                                    Reach::Process};

ReportRecorder& recorder() { return *installed; }

void analytics(const Arguments&, Json& answer) {
    if (&analyticsClient() != &recorder()) fail("analytics go to a client of their own now");
    answer["reports"] = recorder().taken();
}

void notifications(const Arguments&, Json& answer) {
    answer["scheduled"] = Json::array();
    for (const Notification& notification : NotifierPort::local().scheduled) {
        answer["scheduled"].push_back({{"id", notification.id},
                                       {"delaySeconds", notification.delaySeconds},
                                       {"title", notification.title},
                                       {"message", notification.message},
                                       {"callbackData", notification.callbackData},
                                       {"channelId", notification.channelId}});
    }
    answer["topics"] = PushPort::local().topics;
    // The calls of both since last asked, in the order made.
    Json calls = Json::array();
    for (const LocalNotifier::Call& call : std::exchange(NotifierPort::local().calls, {})) {
        Json entry{{"call", call.name}, {"seconds", call.seconds}};
        if (call.name == "schedule") entry["id"] = call.id;
        calls.push_back(std::move(entry));
    }
    for (const LocalPushClient::Call& call : std::exchange(PushPort::local().calls, {}))
        calls.push_back({{"call", call.name}, {"topic", call.topic}, {"seconds", call.seconds}});
    std::stable_sort(calls.begin(), calls.end(), [](const Json& a, const Json& b) {
        return a["seconds"].get<double>() < b["seconds"].get<double>();
    });
    answer["calls"] = std::move(calls);
}

void links(const Arguments&, Json& answer) {
    answer["links"] = Json::array();
    for (const LocalDevice::AskedLink& link : std::exchange(DevicePort::local().askedLinks, {}))
        answer["links"].push_back({{"url", link.url}, {"opened", link.opened}});
}

// Whether the device has a program that opens pages.
void browser(const Arguments& arguments, Json& answer) {
    const std::string state = arguments.word(0);
    if (state != "on" && state != "off") fail("browser takes on or off");
    DevicePort::local().browser = state == "on";
    answer["browser"] = DevicePort::local().browser;
}

std::string_view formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Video: return "video";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
    }
    return "video";
}

void adverts(const Arguments&, Json& answer) {
    answer["adverts"] = Json::array();
    for (const LocalAdNetwork::Happening& happening : AdPort::local().takeHappenings())
        answer["adverts"].push_back({{"event", happening.what},
                                     {"format", formatName(happening.format)},
                                     {"unit", happening.unit},
                                     {"seconds", happening.seconds}});
}

const Commands commands{
    {"analytics", analytics}, {"notifications", notifications}, {"links", links}, {"browser", browser, false},
    {"adverts", adverts},
};

}  // namespace
}  // namespace puffmere::driver
