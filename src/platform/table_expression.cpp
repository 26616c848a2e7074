#include "platform/table_expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace puffmere::expression {
namespace {

using Type = AttributeValue::Type;

struct Token {
    enum class Kind { Word, Name, Value, Number, Symbol, End };
    Kind kind = Kind::End;
    std::string text;
};

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::variant<std::vector<Token>, Error> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t at = 0;
    const auto word = [&](size_t from) {
        size_t end = from;
        while (end < text.size() && isWordPart(text[end])) ++end;
        return end;
    };
    while (at < text.size()) {
        const char c = text[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == '#' || c == ':') {
            const size_t end = word(at + 1);
            if (end == at + 1) return Error("Invalid expression: a placeholder has no name");
            tokens.push_back(
                {c == '#' ? Token::Kind::Name : Token::Kind::Value, std::string(text.substr(at, end - at))});
            at = end;
        } else if (isWordStart(c)) {
            const size_t end = word(at);
            tokens.push_back({Token::Kind::Word, std::string(text.substr(at, end - at))});
            at = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = at;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            tokens.push_back({Token::Kind::Number, std::string(text.substr(at, end - at))});
            at = end;
        } else {
            const std::string_view rest = text.substr(at);
            std::string symbol(1, c);
            if (rest.starts_with("<>") || rest.starts_with("<=") || rest.starts_with(">=")) symbol = rest.substr(0, 2);
            if (std::string_view("()[],.=<>+-").find(c) == std::string_view::npos)
                return Error("Invalid expression: unexpected character " + symbol);
            tokens.push_back({Token::Kind::Symbol, symbol});
            at += symbol.size();
        }
    }
    tokens.push_back({Token::Kind::End, ""});
    return tokens;
}

bool sameWord(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return std::toupper(x) == std::toupper(y); });
}

// Raised inside the parser, caught at its edge: the expression is refused with this message.
struct Refusal {
    Error message;
};

class Parser {
public:
    Parser(std::vector<Token> tokens, Context& context) : tokens_(std::move(tokens)), context_(context) {}

    bool atEnd() const { return peek().kind == Token::Kind::End; }
    const Token& peek(size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
    bool isSymbol(std::string_view symbol, size_t ahead = 0) const {
        return peek(ahead).kind == Token::Kind::Symbol && peek(ahead).text == symbol;
    }
    bool isWord(std::string_view word, size_t ahead = 0) const {
        return peek(ahead).kind == Token::Kind::Word && sameWord(peek(ahead).text, word);
    }
    bool takeSymbol(std::string_view symbol) {
        if (!isSymbol(symbol)) return false;
        ++at_;
        return true;
    }
    bool takeWord(std::string_view word) {
        if (!isWord(word)) return false;
        ++at_;
        return true;
    }
    void expectSymbol(std::string_view symbol) {
        if (!takeSymbol(symbol))
            refuse(fmt::format("Syntax error; token: \"{}\", expected \"{}\"", peek().text, symbol));
    }
    [[noreturn]] void refuse(Error message) const { throw Refusal{std::move(message)}; }
    void expectEnd() const {
        if (!atEnd()) refuse(fmt::format("Syntax error; token: \"{}\"", peek().text));
    }

    std::string attributeName() {
        const Token& token = peek();
        if (token.kind == Token::Kind::Name) {
            ++at_;
            auto name = context_.name(token.text);
            if (!name)
                refuse("An expression attribute name used in the document path is not defined; attribute name: " +
                       token.text);
            return *name;
        }
        if (token.kind == Token::Kind::Word) {
            if (isReservedWord(token.text))
                refuse("Attribute name is a reserved keyword; reserved keyword: " + token.text);
            ++at_;
            return token.text;
        }
        refuse(fmt::format("Syntax error; token: \"{}\", expected an attribute name", token.text));
    }

    Path path() {
        Path path;
        path.steps.emplace_back(attributeName());
        for (;;) {
            if (takeSymbol(".")) {
                path.steps.emplace_back(attributeName());
            } else if (takeSymbol("[")) {
                if (peek().kind != Token::Kind::Number) refuse("Syntax error; a list index must be a number");
                const std::string& digits = tokens_[at_++].text;
                size_t index = 0;
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                if (error != std::errc() || end != digits.data() + digits.size())
                    refuse("a list index is too large: " + digits);
                path.steps.emplace_back(index);
                expectSymbol("]");
            } else {
                return path;
            }
        }
    }

    AttributeValue value() {
        const Token& token = peek();
        if (token.kind != Token::Kind::Value)
            refuse(fmt::format("Syntax error; token: \"{}\", expected a value", token.text));
        ++at_;
        auto value = context_.value(token.text);
        if (!value)
            refuse("An expression attribute value used in expression is not defined; attribute value: " + token.text);
        return *value;
    }

    bool isFunction(std::string_view name) const { return isWord(name) && isSymbol("(", 1); }

    // An operand of a condition: a path, a value or the size of a path.
    Operand operand() {
        if (peek().kind == Token::Kind::Value) return {Operand::Kind::Value, {}, value()};
        if (isFunction("size")) {
            at_ += 2;
            Operand size{Operand::Kind::Size, path()};
            expectSymbol(")");
            return size;
        }
        return {Operand::Kind::Path, path()};
    }

    // An operand of an update's SET, which may also be one of its functions.
    Operand updateOperand() {
        if (isFunction("if_not_exists")) {
            at_ += 2;
            Operand call{Operand::Kind::IfNotExists, path()};
            expectSymbol(",");
            call.arguments.push_back(updateOperand());
            expectSymbol(")");
            return call;
        }
        if (isFunction("list_append")) {
            at_ += 2;
            Operand call{Operand::Kind::ListAppend};
            call.arguments.push_back(updateOperand());
            expectSymbol(",");
            call.arguments.push_back(updateOperand());
            expectSymbol(")");
            return call;
        }
        if (peek().kind == Token::Kind::Value) return {Operand::Kind::Value, {}, value()};
        return {Operand::Kind::Path, path()};
    }

    Operand setValue() {
        Operand left = updateOperand();
        if (isSymbol("+") || isSymbol("-")) {
            const bool plus = tokens_[at_++].text == "+";
            Operand sum{plus ? Operand::Kind::Plus : Operand::Kind::Minus};
            sum.arguments = {std::move(left), updateOperand()};
            return sum;
        }
        return left;
    }

    Condition condition() {
        Condition left = conjunction();
        while (takeWord("OR")) left = {Condition::Kind::Or, {}, {}, {std::move(left), conjunction()}};
        return left;
    }

    Condition conjunction() {
        Condition left = negation();
        while (takeWord("AND")) left = {Condition::Kind::And, {}, {}, {std::move(left), negation()}};
        return left;
    }

    Condition negation() {
        if (takeWord("NOT")) return {Condition::Kind::Not, {}, {}, {negation()}};
        return primary();
    }

    Condition function(Condition::Kind kind, int arity) {
        at_ += 2;
        Condition call{kind};
        call.operands.push_back({Operand::Kind::Path, path()});
        for (int argument = 1; argument < arity; ++argument) {
            expectSymbol(",");
            call.operands.push_back(operand());
        }
        expectSymbol(")");
        return call;
    }

    Condition primary() {
        if (takeSymbol("(")) {
            Condition inner = condition();
            expectSymbol(")");
            return inner;
        }
        if (isFunction("attribute_exists")) return function(Condition::Kind::Exists, 1);
        if (isFunction("attribute_not_exists")) return function(Condition::Kind::NotExists, 1);
        if (isFunction("attribute_type")) return function(Condition::Kind::AttributeType, 2);
        if (isFunction("begins_with")) return function(Condition::Kind::BeginsWith, 2);
        if (isFunction("contains")) return function(Condition::Kind::Contains, 2);
        Operand left = operand();
        if (takeWord("BETWEEN")) {
            Condition between{Condition::Kind::Between, {}, {std::move(left), operand()}};
            if (!takeWord("AND")) refuse("Syntax error; BETWEEN needs AND");
            between.operands.push_back(operand());
            return between;
        }
        if (takeWord("IN")) {
            Condition in{Condition::Kind::In, {}, {std::move(left)}};
            expectSymbol("(");
            do in.operands.push_back(operand());
            while (takeSymbol(","));
            expectSymbol(")");
            return in;
        }
        for (const char* comparator : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (takeSymbol(comparator)) return {Condition::Kind::Compare, comparator, {std::move(left), operand()}};
        }
        refuse(fmt::format("Syntax error; token: \"{}\", expected a comparison", peek().text));
    }

    Update update() {
        Update update;
        std::set<std::string> clauses;
        while (!atEnd()) {
            const Token& clause = peek();
            if (clause.kind != Token::Kind::Word) refuse(fmt::format("Syntax error; token: \"{}\"", clause.text));
            std::string name = clause.text;
            std::ranges::transform(name, name.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
            if (!clauses.insert(name).second)
                refuse("The \"" + name + "\" section can only be used once in an update expression");
            ++at_;
            do {
                if (name == "SET") {
                    Path target = path();
                    expectSymbol("=");
                    update.sets.push_back({std::move(target), setValue()});
                } else if (name == "REMOVE") {
                    update.removes.push_back(path());
                } else if (name == "ADD" || name == "DELETE") {
                    Path target = path();
                    (name == "ADD" ? update.adds : update.deletes).emplace_back(std::move(target), value());
                } else {
                    refuse("Syntax error; token: \"" + clause.text + "\"");
                }
            } while (takeSymbol(","));
        }
        if (clauses.empty()) refuse("Invalid UpdateExpression: The expression can not be empty;");
        return update;
    }

    std::vector<Path> projection() {
        std::vector<Path> paths;
        do paths.push_back(path());
        while (takeSymbol(","));
        return paths;
    }

private:
    std::vector<Token> tokens_;
    size_t at_ = 0;
    Context& context_;
};

template <class Result, class Read>
std::variant<Result, Error> parse(std::string_view text, Context& context, Read read) {
    auto tokens = tokenize(text);
    if (auto* error = std::get_if<Error>(&tokens)) return *error;
    Parser parser(std::move(std::get<std::vector<Token>>(tokens)), context);
    if (parser.atEnd()) return Error("Invalid expression: The expression can not be empty;");
    try {
        Result result = read(parser);
        parser.expectEnd();
        return result;
    } catch (const Refusal& refusal) {
        return "Invalid expression: " + refusal.message;
    }
}

bool isScalarKey(Type type) { return type == Type::String || type == Type::Number || type == Type::Binary; }

std::strong_ordering order(const AttributeValue& a, const AttributeValue& b) {
    if (a.is(Type::Number)) return decimal::compare(a.text(), b.text());
    return a.text() <=> b.text();
}

bool comparable(const std::optional<AttributeValue>& a, const std::optional<AttributeValue>& b) {
    return a && b && a->type() == b->type() && isScalarKey(a->type());
}

std::optional<AttributeValue> evaluate(const Operand& operand, const Item& item) {
    switch (operand.kind) {
        case Operand::Kind::Path: return resolve(item, operand.path);
        case Operand::Kind::Value: return operand.value;
        case Operand::Kind::Size: {
            const auto value = resolve(item, operand.path);
            if (!value) return std::nullopt;
            switch (value->type()) {
                case Type::String:
                case Type::Binary: return AttributeValue(static_cast<std::int64_t>(value->text().size()));
                case Type::List: return AttributeValue(static_cast<std::int64_t>(value->list().size()));
                case Type::Map: return AttributeValue(static_cast<std::int64_t>(value->map().size()));
                case Type::StringSet:
                case Type::NumberSet: return AttributeValue(static_cast<std::int64_t>(value->members().size()));
                default: return std::nullopt;
            }
        }
        default: return std::nullopt;
    }
}

bool compare(std::string_view comparator, const std::optional<AttributeValue>& a,
             const std::optional<AttributeValue>& b) {
    if (comparator == "=") return a && b && *a == *b;
    if (comparator == "<>") return a && b && *a != *b;
    if (!comparable(a, b)) return false;
    const auto ordering = order(*a, *b);
    if (comparator == "<") return ordering < 0;
    if (comparator == "<=") return ordering <= 0;
    if (comparator == ">") return ordering > 0;
    return ordering >= 0;
}

bool contains(const AttributeValue& whole, const AttributeValue& part) {
    switch (whole.type()) {
        case Type::String:
        case Type::Binary: return part.type() == whole.type() && whole.text().find(part.text()) != std::string::npos;
        case Type::StringSet: return part.is(Type::String) && whole.members().contains(part.text());
        case Type::NumberSet: return part.is(Type::Number) && whole.members().contains(part.text());
        case Type::List: return std::ranges::find(whole.list(), part) != whole.list().end();
        default: return false;
    }
}

const std::string missingAttribute = "The provided expression refers to an attribute that does not exist in the item";
const std::string wrongType = "An operand in the update expression has an incorrect data type";

std::variant<AttributeValue, Error> evaluateUpdate(const Operand& operand, const Item& item) {
    switch (operand.kind) {
        case Operand::Kind::Value: return operand.value;
        case Operand::Kind::Path: {
            auto value = resolve(item, operand.path);
            if (!value) return missingAttribute;
            return *value;
        }
        case Operand::Kind::IfNotExists: {
            if (auto value = resolve(item, operand.path)) return *value;
            return evaluateUpdate(operand.arguments[0], item);
        }
        case Operand::Kind::ListAppend: {
            auto first = evaluateUpdate(operand.arguments[0], item);
            auto second = evaluateUpdate(operand.arguments[1], item);
            for (auto* side : {&first, &second}) {
                if (auto* error = std::get_if<Error>(side)) return *error;
                if (!std::get<AttributeValue>(*side).is(Type::List)) return wrongType;
            }
            AttributeValue::List joined = std::get<AttributeValue>(first).list();
            std::ranges::copy(std::get<AttributeValue>(second).list(), std::back_inserter(joined));
            return AttributeValue(std::move(joined));
        }
        case Operand::Kind::Plus:
        case Operand::Kind::Minus: {
            auto first = evaluateUpdate(operand.arguments[0], item);
            auto second = evaluateUpdate(operand.arguments[1], item);
            for (auto* side : {&first, &second}) {
                if (auto* error = std::get_if<Error>(side)) return *error;
                if (!std::get<AttributeValue>(*side).is(Type::Number)) return wrongType;
            }
            const std::string& a = std::get<AttributeValue>(first).text();
            const std::string& b = std::get<AttributeValue>(second).text();
            auto result = operand.kind == Operand::Kind::Plus ? decimal::add(a, b) : decimal::subtract(a, b);
            if (!result)
                return Error(
                    "Number overflow. Attempting to store a number with magnitude larger than supported range");
            return *AttributeValue::number(*result);
        }
        default: return wrongType;
    }
}

// The place that a path names, made on the way where `create` is set and the parent is there.
AttributeValue* locate(Item& item, const Path& path, bool create) {
    auto found = item.find(path.top());
    if (found == item.end()) {
        if (!create || path.steps.size() > 1) return nullptr;
        return &item[path.top()];
    }
    AttributeValue* at = &found->second;
    for (size_t step = 1; step < path.steps.size(); ++step) {
        const bool last = step + 1 == path.steps.size();
        if (const auto* member = std::get_if<std::string>(&path.steps[step])) {
            if (!at->is(Type::Map)) return nullptr;
            auto next = at->map().find(*member);
            if (next == at->map().end()) {
                if (!create || !last) return nullptr;
                at = &at->map()[*member];
            } else {
                at = &next->second;
            }
        } else {
            const size_t index = std::get<size_t>(path.steps[step]);
            if (!at->is(Type::List)) return nullptr;
            auto& list = at->list();
            if (index >= list.size()) {
                if (!create || !last) return nullptr;
                at = &list.emplace_back();
            } else {
                at = &list[index];
            }
        }
    }
    return at;
}

void erase(Item& item, const Path& path) {
    if (path.steps.size() == 1) {
        item.erase(path.top());
        return;
    }
    Path parentPath{{path.steps.begin(), path.steps.end() - 1}};
    AttributeValue* parent = locate(item, parentPath, false);
    if (!parent) return;
    if (const auto* member = std::get_if<std::string>(&path.steps.back())) {
        if (parent->is(Type::Map)) parent->map().erase(*member);
    } else if (parent->is(Type::List)) {
        const size_t index = std::get<size_t>(path.steps.back());
        if (index < parent->list().size())
            parent->list().erase(parent->list().begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool overlaps(const Path& a, const Path& b) {
    const size_t common = std::min(a.steps.size(), b.steps.size());
    return std::equal(a.steps.begin(), a.steps.begin() + static_cast<std::ptrdiff_t>(common), b.steps.begin());
}

}  // namespace

std::string Path::text() const {
    std::string text;
    for (const auto& step : steps) {
        if (const auto* name = std::get_if<std::string>(&step))
            text += (text.empty() ? "" : ".") + *name;
        else
            text += "[" + std::to_string(std::get<size_t>(step)) + "]";
    }
    return text;
}

std::optional<std::string> Context::name(std::string_view placeholder) {
    const auto found = names_.find(placeholder);
    if (found == names_.end()) return std::nullopt;
    usedNames_.insert(std::string(placeholder));
    return found->second;
}

std::optional<AttributeValue> Context::value(std::string_view placeholder) {
    const auto found = values_.find(placeholder);
    if (found == values_.end()) return std::nullopt;
    usedValues_.insert(std::string(placeholder));
    return found->second;
}

std::optional<std::string> Context::unused() const {
    for (const auto& [name, _] : names_)
        if (!usedNames_.contains(name))
            return "Value provided in ExpressionAttributeNames unused in expressions: keys: {" + name + "}";
    for (const auto& [name, _] : values_)
        if (!usedValues_.contains(name))
            return "Value provided in ExpressionAttributeValues unused in expressions: keys: {" + name + "}";
    return std::nullopt;
}

std::variant<Condition, Error> parseCondition(std::string_view text, Context& context) {
    return parse<Condition>(text, context, [](Parser& parser) { return parser.condition(); });
}

std::variant<Update, Error> parseUpdate(std::string_view text, Context& context) {
    auto parsed = parse<Update>(text, context, [](Parser& parser) { return parser.update(); });
    if (auto* update = std::get_if<Update>(&parsed)) {
        std::vector<const Path*> paths;
        for (const auto& set : update->sets) paths.push_back(&set.path);
        for (const auto& remove : update->removes) paths.push_back(&remove);
        for (const auto& add : update->adds) paths.push_back(&add.first);
        for (const auto& remove : update->deletes) paths.push_back(&remove.first);
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                if (overlaps(*paths[i], *paths[j]))
                    return "Invalid UpdateExpression: Two document paths overlap with each other; must remove or "
                           "rewrite one of these paths; path one: [" +
                           paths[i]->text() + "], path two: [" + paths[j]->text() + "]";
        for (const auto& [path, value] : update->adds)
            if (!value.is(Type::Number) && !value.is(Type::StringSet) && !value.is(Type::NumberSet))
                return "Invalid UpdateExpression: Incorrect operand type for operator or function; operator: ADD, "
                       "operand type: " +
                       std::string(typeName(value.type()));
        for (const auto& [path, value] : update->deletes)
            if (!value.is(Type::StringSet) && !value.is(Type::NumberSet))
                return "Invalid UpdateExpression: Incorrect operand type for operator or function; operator: "
                       "DELETE, operand type: " +
                       std::string(typeName(value.type()));
    }
    return parsed;
}

std::variant<std::vector<Path>, Error> parseProjection(std::string_view text, Context& context) {
    return parse<std::vector<Path>>(text, context, [](Parser& parser) { return parser.projection(); });
}

std::variant<KeyCondition, Error> parseKeyCondition(std::string_view text, Context& context, const KeyAttribute& hash,
                                                    const std::optional<KeyAttribute>& range) {
    auto parsed = parseCondition(text, context);
    if (auto* error = std::get_if<Error>(&parsed)) return *error;
    const Condition& whole = std::get<Condition>(parsed);
    std::vector<const Condition*> terms;
    if (whole.kind == Condition::Kind::And)
        terms = {&whole.children[0], &whole.children[1]};
    else
        terms = {&whole};
    const auto onKey = [](const Condition& term) -> const Path* {
        if (term.operands.empty() || term.operands[0].kind != Operand::Kind::Path) return nullptr;
        const Path& path = term.operands[0].path;
        if (path.steps.size() != 1) return nullptr;
        for (size_t at = 1; at < term.operands.size(); ++at)
            if (term.operands[at].kind != Operand::Kind::Value) return nullptr;
        return &path;
    };
    KeyCondition key;
    bool hashFound = false;
    for (const Condition* term : terms) {
        const Path* path = onKey(*term);
        if (!path) return Error("Invalid operator used in KeyConditionExpression");
        if (path->top() == hash.name && term->kind == Condition::Kind::Compare && term->comparator == "=" &&
            !hashFound) {
            hashFound = true;
            key.hashName = hash.name;
            key.hashValue = term->operands[1].value;
            if (key.hashValue.type() != hash.type)
                return Error(
                    "One or more parameter values were invalid: Condition parameter type does not match schema type");
            continue;
        }
        if (!range || path->top() != range->name || key.range)
            return Error("Query condition missed key schema element: " +
                         (hashFound && range ? range->name : hash.name));
        const bool allowed = (term->kind == Condition::Kind::Compare && term->comparator != "<>") ||
                             term->kind == Condition::Kind::Between ||
                             (term->kind == Condition::Kind::BeginsWith && range->type != Type::Number);
        if (!allowed) return Error("Invalid operator used in KeyConditionExpression");
        for (size_t at = 1; at < term->operands.size(); ++at)
            if (term->operands[at].value.type() != range->type)
                return Error(
                    "One or more parameter values were invalid: Condition parameter type does not match schema type");
        key.range = *term;
        key.rangeName = range->name;
    }
    if (!hashFound) return Error("Query condition missed key schema element: " + hash.name);
    return key;
}

std::optional<AttributeValue> resolve(const Item& item, const Path& path) {
    const auto found = item.find(path.top());
    if (found == item.end()) return std::nullopt;
    const AttributeValue* at = &found->second;
    for (size_t step = 1; step < path.steps.size(); ++step) {
        if (const auto* member = std::get_if<std::string>(&path.steps[step])) {
            const auto next = at->map().find(*member);
            if (!at->is(Type::Map) || next == at->map().end()) return std::nullopt;
            at = &next->second;
        } else {
            const size_t index = std::get<size_t>(path.steps[step]);
            if (!at->is(Type::List) || index >= at->list().size()) return std::nullopt;
            at = &at->list()[index];
        }
    }
    return *at;
}

bool holds(const Condition& condition, const Item& item) {
    using Kind = Condition::Kind;
    const auto operand = [&](size_t at) { return evaluate(condition.operands[at], item); };
    switch (condition.kind) {
        case Kind::Compare: return compare(condition.comparator, operand(0), operand(1));
        case Kind::Between: {
            const auto value = operand(0), low = operand(1), high = operand(2);
            return comparable(value, low) && comparable(value, high) && order(*value, *low) >= 0 &&
                   order(*value, *high) <= 0;
        }
        case Kind::In: {
            const auto value = operand(0);
            for (size_t at = 1; at < condition.operands.size(); ++at)
                if (value && *value == operand(at)) return true;
            return false;
        }
        case Kind::And: return holds(condition.children[0], item) && holds(condition.children[1], item);
        case Kind::Or: return holds(condition.children[0], item) || holds(condition.children[1], item);
        case Kind::Not: return !holds(condition.children[0], item);
        case Kind::Exists: return operand(0).has_value();
        case Kind::NotExists: return !operand(0).has_value();
        case Kind::AttributeType: {
            const auto value = operand(0), type = operand(1);
            return value && type && type->is(Type::String) && typeName(value->type()) == type->text();
        }
        case Kind::BeginsWith: {
            const auto value = operand(0), prefix = operand(1);
            return value && prefix && value->type() == prefix->type() &&
                   (value->is(Type::String) || value->is(Type::Binary)) && value->text().starts_with(prefix->text());
        }
        case Kind::Contains: {
            const auto value = operand(0), part = operand(1);
            return value && part && contains(*value, *part);
        }
    }
    return false;
}

std::optional<Error> apply(const Update& update, Item& item, const std::vector<std::string>& keyNames) {
    const auto touchesKey = [&](const Path& path) { return std::ranges::find(keyNames, path.top()) != keyNames.end(); };
    const auto keyError = [](const Path& path) {
        return "One or more parameter values were invalid: Cannot update attribute " + path.top() +
               ". This attribute is part of the key";
    };
    const Item before = item;
    // Every value is worked out on the row as it was, before any action changes it.
    std::vector<AttributeValue> setValues;
    for (const SetAction& set : update.sets) {
        if (touchesKey(set.path)) return keyError(set.path);
        auto value = evaluateUpdate(set.value, before);
        if (auto* error = std::get_if<Error>(&value)) return "Invalid UpdateExpression: " + *error;
        setValues.push_back(std::move(std::get<AttributeValue>(value)));
    }
    for (const auto& [path, value] : update.adds) {
        if (touchesKey(path)) return keyError(path);
        const auto current = resolve(before, path);
        if (current && current->type() != value.type())
            return "An operand in the update expression has an incorrect data type";
    }
    for (const auto& [path, value] : update.deletes) {
        if (touchesKey(path)) return keyError(path);
        const auto current = resolve(before, path);
        if (current && current->type() != value.type())
            return "An operand in the update expression has an incorrect data type";
    }
    for (const Path& path : update.removes)
        if (touchesKey(path)) return keyError(path);

    const std::string badPath = "The document path provided in the update expression is invalid for update";
    for (size_t at = 0; at < update.sets.size(); ++at) {
        AttributeValue* place = locate(item, update.sets[at].path, true);
        if (!place) return badPath;
        *place = std::move(setValues[at]);
    }
    for (const Path& path : update.removes) erase(item, path);
    for (const auto& [path, value] : update.adds) {
        AttributeValue* place = locate(item, path, false);
        if (!place) {
            place = locate(item, path, true);
            if (!place) return badPath;
            *place = value;
        } else if (value.is(Type::Number)) {
            auto total = decimal::add(place->text(), value.text());
            if (!total)
                return Error(
                    "Number overflow. Attempting to store a number with magnitude larger than supported range");
            *place = *AttributeValue::number(*total);
        } else {
            place->members().insert(value.members().begin(), value.members().end());
        }
    }
    for (const auto& [path, value] : update.deletes) {
        AttributeValue* place = locate(item, path, false);
        if (!place) continue;
        for (const std::string& member : value.members()) place->members().erase(member);
        if (place->members().empty()) erase(item, path);
    }
    return std::nullopt;
}

Item project(const Item& item, const std::vector<Path>& paths) {
    Item projected;
    for (const Path& path : paths) {
        const auto value = resolve(item, path);
        if (!value) continue;
        if (path.steps.size() == 1) {
            projected[path.top()] = *value;
            continue;
        }
        // Along a document path, the members and elements on the way keep only what was asked for.
        const AttributeValue* source = &item.at(path.top());
        AttributeValue* target = &projected[path.top()];
        for (size_t step = 1; step < path.steps.size(); ++step) {
            if (const auto* member = std::get_if<std::string>(&path.steps[step])) {
                if (!target->is(Type::Map)) *target = Item{};
                source = &source->map().at(*member);
                target = &target->map()[*member];
            } else {
                if (!target->is(Type::List)) *target = AttributeValue::List{};
                source = &source->list()[std::get<size_t>(path.steps[step])];
                target = &target->list().emplace_back();
            }
        }
        *target = *source;
    }
    return projected;
}

}  // namespace puffmere::expression
