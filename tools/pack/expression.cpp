/*
 * Evaluates an expression while reading it, by recursive descent and without building a tree.
 * Control passes from choice, for ?:, through chain, for binary operators, to operand, which
 * returns to choice for brackets and arguments. They share rest_, the unread text, which is
 * consumed from the front. Values travel as strings and become numbers only where an operator or
 * function needs them.
 */
#include "pack/expression.h"

#include <cmath>
#include <numbers>

#include "pack/text.h"

namespace pack {
namespace {

// A higher precedence binds tighter.
struct Operator {
    std::string_view sign;
    int precedence;
    double (*apply)(double, double);
};

// A sign comes before any that it begins with.
constexpr Operator operators[] = {
    {"||", 1, [](double a, double b) -> double { return a != 0 || b != 0; }},
    {"&&", 2, [](double a, double b) -> double { return a != 0 && b != 0; }},
    {"==", 3, [](double a, double b) -> double { return a == b; }},
    {"!=", 3, [](double a, double b) -> double { return a != b; }},
    {"<=", 4, [](double a, double b) -> double { return a <= b; }},
    {">=", 4, [](double a, double b) -> double { return a >= b; }},
    {"<", 4, [](double a, double b) -> double { return a < b; }},
    {">", 4, [](double a, double b) -> double { return a > b; }},
    {"+", 5, [](double a, double b) { return a + b; }},
    {"-", 5, [](double a, double b) { return a - b; }},
    {"*", 6, [](double a, double b) { return a * b; }},
    {"/", 6, [](double a, double b) { return a / b; }},
    {"%", 6, [](double a, double b) { return std::fmod(a, b); }},
};

// Every computed result passes through here, so rounding to four decimals applies at each step: 1
// / 3 gives 0.3333, and that times 3 gives 0.9999. The check also catches the NaN of a remainder
// by zero.
std::string word(double value) {
    if (!std::isfinite(value)) fail("division by zero");
    constexpr double precision = 10000;
    return fmt::format("{}", std::round(value * precision) / precision + 0.0);  // Adding zero turns -0 into 0.
}

std::string apply(const Operator& op, const std::string& a, const std::string& b) {
    // Unless both sides are numbers, their text is compared. compare gives 0 for equal strings, so
    // applying the operator to that and 0 answers both == and !=.
    const bool comparesWords = (op.sign == "==" || op.sign == "!=") && !(toNumber(a) && toNumber(b));
    return word(comparesWords ? op.apply(a.compare(b), 0) : op.apply(number(a), number(b)));
}

double call(std::string_view function, double argument) {
    constexpr double degree = std::numbers::pi / 180;
    if (function == "sin") return std::sin(argument * degree);
    if (function == "cos") return std::cos(argument * degree);
    if (function == "abs") return std::abs(argument);
    if (function == "floor") return std::floor(argument);
    fail("unknown function '{}'", function);
}

class Parser {
public:
    Parser(std::string_view text, const Variables& variables) : rest_(text), variables_(variables) {}

    std::string whole() {
        std::string value = choice();
        if (!trimmed(rest_).empty()) fail("unexpected '{}'", rest_);
        return value;
    }

private:
    bool take(std::string_view sign) {
        rest_ = trimmed(rest_);
        if (!rest_.starts_with(sign)) return false;
        rest_.remove_prefix(sign.size());
        return true;
    }

    std::string choiceUpTo(std::string_view sign) {
        std::string value = choice();
        if (!take(sign)) fail("'{}' is missing", sign);
        return value;
    }

    std::string choice() {
        std::string value = chain(1);
        if (!take("?")) return value;
        // Both branches are evaluated before one is picked, as there is no other way to get past
        // their text. A failure in the branch not taken thus still fails the whole: n == 0 ? 0 : 1
        // / n fails for n = 0.
        const std::string yes = choiceUpTo(":");
        const std::string no = choice();
        return number(value) != 0 ? yes : no;
    }

    const Operator* takeOperator(int leastPrecedence) {
        for (const Operator& op : operators) {
            // Precedence is tested first because take consumes the sign. One that binds too
            // loosely stays in rest_ for an outer chain.
            if (op.precedence >= leastPrecedence && take(op.sign)) return &op;
        }
        return nullptr;
    }

    // The right side takes only tighter operators, which groups equal ones from the left: in 10 -
    // 4 - 3, the inner chain stops after 4, and the loop goes on with 6 - 3.
    std::string chain(int leastPrecedence) {
        std::string value = operand();
        while (const Operator* op = takeOperator(leastPrecedence)) value = apply(*op, value, chain(op->precedence + 1));
        return value;
    }

    std::string operand() {
        // The sign applies to the next operand alone, so !a == b means (!a) == b.
        if (take("-")) return word(-number(operand()));
        if (take("!")) return word(number(operand()) == 0);
        if (take("(")) return choiceUpTo(")");
        take("$");
        size_t length = 0;
        while (length < rest_.size() && (std::isalnum(rest_[length]) || rest_[length] == '.' || rest_[length] == '#')) {
            ++length;
        }
        if (length == 0) fail("a value is missing");
        const std::string_view name = rest_.substr(0, length);
        rest_.remove_prefix(length);
        // A bracket after a name makes it a call, even if a variable has that name.
        if (take("(")) return word(call(name, number(choiceUpTo(")"))));
        const auto variable = variables_.find(name);
        // A variable's text is not parsed again: one that holds 1+2 stays that word.
        return variable == variables_.end() ? std::string(name) : variable->second;
    }

    std::string_view rest_;
    const Variables& variables_;
};

}  // namespace

std::string evaluate(std::string_view expression, const Variables& variables) {
    return at(fmt::format("in '{}'", expression), [&] { return Parser(expression, variables).whole(); });
}

}  // namespace pack
