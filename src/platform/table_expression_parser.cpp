// Reading the table service's expressions: their words and signs, then their grammar, into the values of
// table_expression.h. Evaluation against a row is in table_expression.cpp.
#include "platform/table_expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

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
        paths.reserve(update->sets.size() + update->removes.size() + update->adds.size());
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

}  // namespace puffmere::expression
