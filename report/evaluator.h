#pragma once
// How the renderer gets a value for a field object's expression. An
// expression is compiled once per layout object against the driving record
// set's fields and then evaluated for each row, so that a 10,000-row report
// does not parse the same text 10,000 times.
//
// SimpleEvaluator understands the small subset the built-in layouts need:
// field names (also alias-qualified, "song_prt.saho"), variables, quoted
// texts ('..', "..", [..]), numbers, "+" (text concatenation or addition),
// parentheses and ALLTRIM()/TRIM(). Fields win over variables of the same
// name, as in the engine.
#include "engine/cursor.h"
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

class SimpleEvaluator : public Evaluator {
public:
    Fn compile(const QString &expr, const eng::FieldList &fields) const override;
};

// The evaluator the renderer uses when the caller passes none.
const Evaluator &defaultEvaluator();

} // namespace rpt
