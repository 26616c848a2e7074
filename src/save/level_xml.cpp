/*
 * Translates between level records and XML, with one attribute table driving both directions.
 * Reading takes each parsed element through the table into the members of a record. Writing
 * appends text directly, compares the records with those of the last call and replaces only the
 * stretch that differs. The kept text, the copy of the written records and their end offsets
 * describe one state, so a change to one of them must be matched in the others.
 */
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

// The order here is the order in which attributes are written, and the shorter format is simply
// the start of this table.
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
// Covers id through category. An attribute inserted before category would push category out of the
// shorter format unless this number grows too.
constexpr size_t progressAttributeCount = 10;

LevelData readLevel(pugi::xml_node element) {
    LevelData level;
    pugi::xml_attribute next;
    for (const Attribute& attribute : allAttributes) {
        // The hint makes pugixml start its search where the last match ended, so attributes stored
        // in table order are found without rescanning the element. Other orders still work, only
        // slower. An absent attribute leaves the member at its default.
        const pugi::xml_attribute stored = element.attribute(attribute.name, next);
        if (!stored) continue;
        if (attribute.number) level.*attribute.number = TryParseInt(stored.value());
        if (attribute.text) level.*attribute.text = stored.value();
    }
    return level;
}

void appendNumber(std::string& xml, int number) {
    // The longest int takes 11 characters and sizeof adds one for the terminator, so the
    // conversion always has room.
    char digits[sizeof "-2147483648"];
    xml.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
}

void appendEscaped(std::string& xml, std::string_view text) {
    // Unsigned, because the bytes of a multi-byte UTF-8 character could otherwise be negative,
    // compare below the space and be escaped one by one.
    for (const unsigned char c : text) {
        // An ampersand becomes &#38; and a quote &#34;. Control characters are included because an
        // XML parser turns a raw line break or tab in an attribute into a space.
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
    // Finds level elements at any depth, so the name of the root does not matter. Repeated level
    // numbers are all kept.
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
    // Searches the whole table, so a statistic is answered even for a track whose file leaves it
    // out. A mark of 0 gives "0", although the writer omits it.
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
    const auto element = [&](std::string& xml, const LevelData& level) {
        xml += "  <level";
        for (const Attribute& attribute : columns) {
            if (attribute.mark && level.*attribute.number == 0) continue;
            xml += ' ';
            xml += attribute.name;
            xml += "=\"";
            if (attribute.number) {
                appendNumber(xml, level.*attribute.number);
            } else {
                appendEscaped(xml, attribute.text ? level.*attribute.text : attribute.fixed);
            }
            xml += '"';
        }
        xml += "/>\n";
    };
    // Also true on the first call, when no format is set yet. The text is reduced to header and
    // footer, and with no written records left to match, every record is written below.
    if (attributes_ != attributes) {
        attributes_ = attributes;
        written_.clear();
        ends_.clear();
        xml_ = header;
        xml_ += footer;
    }
    // The records alike at the start and, after them, at the end keep their text; only those between are written.
    const size_t count = levels.size(), before = written_.size();
    // If the fourth of five records changed, same becomes 3 and sameAtTheEnd 1, and one element is
    // written. The comparison is LevelData's own equality: a member it passed over could change
    // without reaching the text.
    size_t same = 0, sameAtTheEnd = 0;
    while (same < std::min(count, before) && levels[same] == written_[same]) ++same;
    if (same == count && same == before) {
        rewritten_ = 0;
        return xml_;
    }
    // Subtracting same keeps the two runs from overlapping. When two equal records become three,
    // both old ones count at the start, none at the end, and only the third is written.
    while (sameAtTheEnd < std::min(count, before) - same &&
           levels[count - 1 - sameAtTheEnd] == written_[before - 1 - sameAtTheEnd])
        ++sameAtTheEnd;
    const auto endOf = [&](size_t records) { return records == 0 ? header.size() : ends_[records - 1]; };
    // The range of old text to replace. For a record added at the end both offsets are equal, and
    // the new element is inserted just before the footer.
    const size_t from = endOf(same), to = endOf(before - sameAtTheEnd);
    std::string between;
    std::vector<size_t> ends;
    between.reserve((count - sameAtTheEnd - same) * typicalElementSize);
    for (size_t i = same; i < count - sameAtTheEnd; ++i) {
        element(between, levels[i]);
        // Offsets count from the start of the whole text, which is why from is added.
        ends.push_back(from + between.size());
    }
    xml_.replace(from, to - from, between);
    // Signed, because the new stretch may be shorter than the old one.
    const std::ptrdiff_t moved = std::ptrdiff_t(between.size()) - std::ptrdiff_t(to - from);
    // Elements after the replaced stretch have shifted with it. This must run before the erasing
    // below, while the old indexes still apply.
    for (size_t i = before - sameAtTheEnd; i < before; ++i) ends_[i] = size_t(std::ptrdiff_t(ends_[i]) + moved);
    // Drops the entries of the replaced records and returns the position where the new ones go in.
    const auto gone = [&](auto& list) {
        return list.erase(list.begin() + std::ptrdiff_t(same), list.begin() + std::ptrdiff_t(before - sameAtTheEnd));
    };
    ends_.insert(gone(ends_), ends.begin(), ends.end());
    written_.insert(gone(written_), levels.begin() + std::ptrdiff_t(same),
                    levels.begin() + std::ptrdiff_t(count - sameAtTheEnd));
    rewritten_ = count - sameAtTheEnd - same;
    return xml_;
}

}  // namespace puffmere
