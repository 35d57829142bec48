#pragma once
// Inside the expression language: the parsed tree, the evaluator and what
// the built-in functions see of a call. Only expression*.cpp include this.
#include "engine/expression.h"

#include <memory>
#include <vector>

namespace eng {

namespace expr {

// Nesting the parser accepts: parentheses, function calls and prefix
// operators, each one level. Beyond it a text is a syntax error, so neither
// the parser nor the evaluator can run out of stack; chains of one operator
// (a + b + ... of any length) are one level, kept flat.
constexpr int kMaxNesting = 200;

enum class Op {
    Or, And, Not,
    Eq, ExactEq, Ne, Lt, Gt, Le, Ge, Contains,
    Add, Sub, Mul, Div, Mod, Pow, Neg,
};

class Args;
using FnImpl = Value (*)(const Args &);

// A built-in function: one row of the table in expression_functions.cpp.
struct FnInfo {
    const char *name;
    int minArgs, maxArgs;
    FnImpl impl;
};

// The function of an upper-case name, also cut to four letters or more when
// that is unambiguous; nullptr when none.
const FnInfo *findFunction(const QString &upperName);

} // namespace expr

struct Expression::Node {
    enum class Kind { Literal, Name, Qualified, Variable, Unary, Chain, Call };
    Kind kind = Kind::Literal;
    Value literal;
    QString name;  // field or variable
    QString alias; // for alias.field
    expr::Op op = expr::Op::Or;  // Unary
    std::vector<expr::Op> ops;   // Chain: ops[i] joins the value so far and kids[i + 1]
    const expr::FnInfo *fn = nullptr;
    std::vector<std::unique_ptr<Node>> kids;
    // Field index cache for the cursor last seen.
    mutable const Cursor *cacheCursor = nullptr;
    mutable const FieldDef *cacheFields = nullptr; // the structure it was found in
    mutable int cacheIndex = -1;
};

namespace expr {

using Node = Expression::Node;

// One evaluation of a tree on one row.
struct Evaluator {
    const QString &text;
    const Cursor *cur; // the record's cursor (may be null)
    int row;           // physical row, -1 at EOF
    const EvalContext *ctx;
    mutable int depth = 0;

    Value eval(const Node &n) const;
    // The cursor an alias names (the context's work areas, or the record's
    // own cursor by its name); nullptr when none.
    const Cursor *aliasCursor(const QString &alias) const;
    // The row the expression sees in c: its own row for the record's cursor,
    // the current row of any other.
    int rowIn(const Cursor &c) const { return &c == cur ? row : c.currentRow(); }

private:
    Value name(const Node &n) const;
    Value qualified(const Node &n) const;
    Value variable(const Node &n) const;
    Value unary(const Node &n) const;
    Value chain(const Node &n) const;
    Value call(const Node &n) const;
};

// What a built-in function sees of its call: the arguments, evaluated when
// asked (IIF evaluates one side only), checked for their type.
class Args {
public:
    Args(const Evaluator &ev, const Node &call) : m_ev(ev), m_call(call) {}
    size_t size() const { return m_call.kids.size(); }
    bool has(size_t i) const { return i < size(); }
    Value value(size_t i) const { return m_ev.eval(*m_call.kids[i]); }
    // A number, text, date (or date-time), date-time: ErrDataType otherwise.
    double number(size_t i) const;
    int integer(size_t i) const; // a number as an int (NaN 0, clamped)
    QString text(size_t i) const;
    QDate date(size_t i) const;
    QDateTime dateTime(size_t i) const;
    // Argument i names an alias; absent: the record's cursor (may be null).
    const Cursor *cursor(size_t i) const;
    const Evaluator &evaluator() const { return m_ev; }
    const QString &expressionText() const { return m_ev.text; }
    [[noreturn]] void typeError() const;
    // ErrNumericOverflow for a text longer than the engine's longest.
    qint64 length(double n) const;

private:
    const Evaluator &m_ev;
    const Node &m_call;
};

// Helpers of operators and functions alike.
[[noreturn]] void typeError(const QString &what, const QString &text);
int toInt(double n);
qint64 dayCount(double n);
qint64 checkedLength(double n, const QString &text);
// Texts count CP949 bytes; a byte that makes no character is a byte escape.
QByteArray bytesOf(const QString &s);
QString textOf(const QByteArray &b);
int byteLen(const QString &s);
QString rtrim(const QString &s);
QString ltrim(const QString &s);
// <0, 0, >0; texts with exact comparison (==) or the engine's default.
int compareValues(const Value &a, const Value &b, const QString &text, bool exact);
Value nullLogical();

} // namespace expr

} // namespace eng
