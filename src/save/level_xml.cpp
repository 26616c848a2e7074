#include "save/level_xml.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <span>
#include <string_view>

#include "engine/core/log.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

// An attribute holds a number, a text, or a fixed value that the format carries and nothing reads. A mark is a number
// written only where it is not 0, so that the elements of the levels without it stay as they were.
struct Attribute {
    const char* name;  // looked up as a terminated string
    int LevelData::* number = nullptr;
    std::string LevelData::* text = nullptr;
    std::string_view fixed = {};
    bool mark = false;
};

constexpr Attribute allAttributes[] = {
    {.name = "id", .number = &LevelData::LevelNo},
    {.name = "score", .number = &LevelData::LevelScore},
    {.name = "ratings", .number = &LevelData::LevelStar},
    {.name = "status", .number = &LevelData::Status},
    {.name = "complete_reward_value", .fixed = "1;2;3"},
    {.name = "fail_reward_value", .fixed = "0"},
    {.name = "complete_reward_given", .fixed = "1;2;3"},
    {.name = "fail_reward_given", .fixed = "0"},
    {.name = "retry", .number = &LevelData::LevelRetry},
    {.name = "category", .text = &LevelData::Category},
    {.name = "LevelType", .text = &LevelData::LevelType},
    {.name = "RemainingMoves", .number = &LevelData::RemainingMoves},
    {.name = "RemainingObjectives", .text = &LevelData::RemainingObjectives},
    {.name = "TotalBoostPowerUsed", .number = &LevelData::TotalBoostPowerUsed},
    {.name = "TotalInGamePowerUsed", .number = &LevelData::TotalInGamePowerUsed},
    {.name = "TotalSpentCoins", .number = &LevelData::TotalSpentCoins},
    {.name = "TotalRescueCount", .number = &LevelData::TotalRescueCount},
    {.name = "TotalMultiRescueCount", .number = &LevelData::TotalMultiRescueCount},
    {.name = "FreeCoins", .number = &LevelData::FreeCoins},
    {.name = "FreePowers", .number = &LevelData::FreePowers},
    {.name = "FreeRescue", .number = &LevelData::FreeRescue},
    {.name = "TotalAdSeen", .number = &LevelData::TotalAdSeen},
    {.name = "LifeCoinSpent", .number = &LevelData::LifeCoinSpent},
    {.name = "substitute", .number = &LevelData::Substitute, .mark = true},
};
constexpr size_t progressAttributeCount = 10;

LevelData readLevel(pugi::xml_node element) {
    LevelData level;
    pugi::xml_attribute next;
    for (const Attribute& attribute : allAttributes) {
        const pugi::xml_attribute stored = element.attribute(attribute.name, next);
        if (!stored) continue;
        if (attribute.number) level.*attribute.number = TryParseInt(stored.value());
        if (attribute.text) level.*attribute.text = stored.value();
    }
    return level;
}

void appendNumber(std::string& xml, int number) {
    char digits[sizeof "-2147483648"];
    xml.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
}

void appendEscaped(std::string& xml, std::string_view text) {
    for (const unsigned char c : text) {
        if (c < ' ' || c == '&' || c == '<' || c == '"') {
            xml += "&#";
            appendNumber(xml, c);
            xml += ';';
        } else {
            xml += static_cast<char>(c);
        }
    }
}

}  // namespace

std::deque<LevelData> readLevels(const pugi::xml_document& document) {
    std::deque<LevelData> levels;
    for (const pugi::xpath_node& found : document.select_nodes("//level")) {
        LevelData level = readLevel(found.node());
        if (level.LevelNo > 0) {
            levels.push_back(std::move(level));
        } else {
            engine::logWarning("dropping a saved level that has no number");
        }
    }
    return levels;
}

std::optional<std::string> attributeText(const LevelData& level, std::string_view name) {
    const auto attribute = std::ranges::find(allAttributes, name, &Attribute::name);
    if (attribute == std::end(allAttributes)) return std::nullopt;
    if (attribute->number) return std::to_string(level.*attribute->number);
    return std::string(attribute->text ? level.*attribute->text : attribute->fixed);
}

// Written straight to text: a veteran's file has 100,000 attributes and is saved in the middle of play, and
// building a document first would cost more than a frame.
const std::string& LevelsText::of(const std::deque<LevelData>& levels, LevelAttributes attributes) {
    constexpr std::string_view header = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Resources>\n";
    constexpr std::string_view footer = "</Resources>\n";
    constexpr size_t typicalElementSize = 512;
    const std::span<const Attribute> columns(allAttributes, attributes == LevelAttributes::WithStatistics
                                                                ? std::size(allAttributes)
                                                                : progressAttributeCount);
    size_t same = 0;
    if (attributes_ == attributes) {
        const size_t common = std::min(levels.size(), written_.size());
        while (same < common && levels[same] == written_[same]) ++same;
        if (same == levels.size() && same == written_.size()) return xml_;
    }
    attributes_ = attributes;
    written_.resize(same);
    ends_.resize(same);
    if (same == 0) {
        xml_ = header;
    } else {
        xml_.resize(ends_.back());
    }
    xml_.reserve(xml_.size() + (levels.size() - same + 1) * typicalElementSize);
    for (size_t i = same; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        xml_ += "  <level";
        for (const Attribute& attribute : columns) {
            if (attribute.mark && level.*attribute.number == 0) continue;
            xml_ += ' ';
            xml_ += attribute.name;
            xml_ += "=\"";
            if (attribute.number) {
                appendNumber(xml_, level.*attribute.number);
            } else {
                appendEscaped(xml_, attribute.text ? level.*attribute.text : attribute.fixed);
            }
            xml_ += '"';
        }
        xml_ += "/>\n";
        written_.push_back(level);
        ends_.push_back(xml_.size());
    }
    xml_ += footer;
    return xml_;
}

}  // namespace puffmere
