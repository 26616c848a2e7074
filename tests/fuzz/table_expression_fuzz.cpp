// Whatever a request or a reply holds, the cloud's expressions, values and numbers are read without harm: each is
// taken or refused, and a row that an update changes stays a row the service could hold.
// The input is an expression on its first line and a row in the services' JSON form after it. Start from
// tests/fuzz/table_expression/.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/attribute_json.h"
#include "platform/decimal_numbers.h"
#include "platform/table_expression.h"

namespace {

using namespace puffmere;
namespace ex = expression;

const Names names{{"#a", "Gold"}, {"#b", "Tags"}, {"#c", "Nested"}};
const Values values{{":one", 1},
                    {":text", "text"},
                    {":list", AttributeValue::List{1, "two"}},
                    {":set", AttributeValue::stringSet({"x", "y"})},
                    {":big", *AttributeValue::number("9.9999999999999999999999999999999999999E+125")}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    const std::string_view expression = input.substr(0, lineEnd);
    const std::string_view rowText = lineEnd == std::string_view::npos ? "{}" : input.substr(lineEnd + 1);

    Item row;
    const nlohmann::json parsed = nlohmann::json::parse(rowText, nullptr, false);
    if (!parsed.is_discarded())
        if (auto item = itemFromJson(parsed)) row = std::move(*item);

    for (const auto& [name, value] : row)
        if (value.is(AttributeValue::Type::Number)) {
            std::ignore = decimal::add(value.text(), "0.1");
            std::ignore = decimal::sortKey(value.text());
        }

    ex::Context conditionContext(names, values);
    if (auto condition = ex::parseCondition(expression, conditionContext);
        std::holds_alternative<ex::Condition>(condition))
        std::ignore = ex::holds(std::get<ex::Condition>(condition), row);

    ex::Context updateContext(names, values);
    if (auto update = ex::parseUpdate(expression, updateContext); std::holds_alternative<ex::Update>(update)) {
        Item changed = row;
        if (!ex::apply(std::get<ex::Update>(update), changed, {"Unique_Id"}) && !itemFromJson(toJson(changed)))
            __builtin_trap();
    }

    ex::Context projectionContext(names, values);
    if (auto paths = ex::parseProjection(expression, projectionContext);
        std::holds_alternative<std::vector<ex::Path>>(paths))
        std::ignore = ex::project(row, std::get<std::vector<ex::Path>>(paths));
    return 0;
}
