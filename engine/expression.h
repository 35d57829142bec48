#pragma once
// Expressions of the engine's language, as condition texts, index keys and
// report field expressions use them: field names (also Korean, qualified as
// alias.field or alias->field), variables (m.name or a plain name that is not
// a field), literals ('..', "..", [..], numbers, .T./.F., {^yyyy-mm-dd},
// {^yyyy-mm-dd hh:mm:ss}), comparisons (= == <> # != < > <= >= $), .AND.
// .OR. .NOT. !, arithmetic (also on dates in days and date-times in
// seconds), parentheses and the built-in functions of
// expression_functions.cpp. Keywords, names and function names are
// case-insensitive; function names may be cut to four letters. Nesting
// (parentheses, calls, prefix operators) is limited to 200 levels, a syntax
// error beyond; a chain of one operator may be of any length. Anything else
// is an EngineError (ErrSyntax, ErrDataType, ErrFieldNotFound,
// ErrVariableNotFound, ErrAliasNotFound).
//
// Texts count CP949 bytes as the engine's did (LEN, SUBSTR, CHR, ASC): a
// byte that makes no character alone is kept as a byte escape (cp949.h), so
// CHR(176) + CHR(161) is "가"; storing such a text in a field is refused.
//
// Text comparison follows the engine with exact comparison off: a = b
// compares a up to the length of b (blank-padded when shorter); == compares
// exactly. Order comparisons use CP949 byte order.
//
// Values taken from data are never spliced into a condition text: bind them
// as variables of the context (BasicContext::set) and name the variable.
#include "engine/cursor.h"
#include "engine/value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace eng {

class WorkAreas;

// What an expression sees besides the record it is evaluated on.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // A variable or global by name; nullopt when there is none.
    virtual std::optional<Value> variable(const QString &name) const;
    // The cursor open under an alias; nullptr when none.
    virtual const Cursor *cursorByAlias(const QString &alias) const;
};

// Variables kept in the context itself, a callback for the station's globals,
// and the station's work areas for alias.field.
class BasicContext : public EvalContext {
public:
    using Lookup = std::function<std::optional<Value>(const QString &name)>;
    explicit BasicContext(const WorkAreas *areas = nullptr, Lookup globals = {});
    void set(const QString &name, const Value &v);
    void clear() { m_vars.clear(); }
    void setAreas(const WorkAreas *areas) { m_areas = areas; }
    void setGlobals(Lookup l) { m_globals = std::move(l); }

    std::optional<Value> variable(const QString &name) const override;
    const Cursor *cursorByAlias(const QString &alias) const override;

private:
    const WorkAreas *m_areas;
    Lookup m_globals;
    QHash<QString, Value> m_vars; // upper-case names
};

class Expression {
public:
    // Parses text; throws EngineError(ErrSyntax) naming the place.
    explicit Expression(const QString &text);
    ~Expression();
    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;

    const QString &text() const { return m_text; }

    // Evaluates on a row of a cursor (fields of the row; alias.field of
    // other cursors at their current rows).
    Value evaluate(const Record &rec, const EvalContext *ctx = nullptr) const;
    // On the cursor's current row; at EOF fields give their empty values.
    Value evaluate(const Cursor &c, const EvalContext *ctx = nullptr) const;
    // Without a record: variables, literals and other cursors only.
    Value evaluate(const EvalContext *ctx = nullptr) const;

    // A condition: .T. passes; .F. and null do not; another type is
    // ErrDataType.
    bool test(const Record &rec, const EvalContext *ctx = nullptr) const;
    bool test(const Cursor &c, const EvalContext *ctx = nullptr) const;

    struct Node;

private:
    Value eval(const Cursor *c, int row, const EvalContext *ctx) const;
    QString m_text;
    std::unique_ptr<Node> m_root;
};

// Condition and key functions for cursors. ctx (not owned) must outlive the
// returned function; nullptr means no variables and no other aliases.
Cursor::Predicate makePredicate(const QString &condition, const EvalContext *ctx = nullptr);
Cursor::KeyFn makeKey(const QString &keyExpression, const EvalContext *ctx = nullptr);

// Cursor conveniences with condition texts: SET FILTER TO, SET ORDER TO a key
// expression (kept in memory), LOCATE FOR. An empty text clears filter or
// order. The text is what filterText()/orderText() report.
void setFilter(Cursor &c, const QString &condition, const EvalContext *ctx = nullptr);
void setOrder(Cursor &c, const QString &keyExpression, const EvalContext *ctx = nullptr);
bool locate(Cursor &c, const QString &condition, const EvalContext *ctx = nullptr);

// CALCULATE SUM / COUNT over the visible rows (deleted-hidden and filter
// apply) that pass the condition (empty: all), without moving the pointer.
double sumOf(const Cursor &c, const QString &expression, const QString &condition = {}, const EvalContext *ctx = nullptr);
int countOf(const Cursor &c, const QString &condition = {}, const EvalContext *ctx = nullptr);

// Evaluates an expression text once (on the cursor's current row when given).
Value evaluate(const QString &text, const Cursor *c = nullptr, const EvalContext *ctx = nullptr);

} // namespace eng
