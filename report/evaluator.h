#pragma once
// How the renderer gets a value for an object's expression: the engine's
// Expression, parsed once per layout object and then evaluated for each row,
// so that a 10,000-row report does not parse the same text 10,000 times.
// Names that are not fields of the driving record set are the report's
// variables (station globals), then whatever the station's own evaluation
// context offers (its globals and work areas for alias.field).
#include "engine/cursor.h"
#include "engine/expression.h"
#include "engine/value.h"
#include "report/variables.h"

#include <functional>

namespace rpt {

class Evaluator {
public:
    // row is null when there is no current record (fields then read as
    // their empty values).
    using Fn = std::function<eng::Value(const eng::Record *row, const Variables &vars)>;
    virtual ~Evaluator() = default;
    // Throws EngineError(ErrSyntax) for a text that does not parse. The
    // returned function throws EngineError for a failure at run time
    // (missing variable, wrong type).
    virtual Fn compile(const QString &expr, const eng::FieldList &fields) const = 0;
};

class ExpressionEvaluator : public Evaluator {
public:
    // station: optional context (not owned) consulted after the report's
    // variables, e.g. the station's globals and work areas.
    explicit ExpressionEvaluator(const eng::EvalContext *station = nullptr) : m_station(station) {}
    Fn compile(const QString &expr, const eng::FieldList &fields) const override;

private:
    const eng::EvalContext *m_station;
};

// The evaluator the renderer uses when the caller passes none.
const Evaluator &defaultEvaluator();

} // namespace rpt
