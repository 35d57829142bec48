#include "report/evaluator.h"

#include <memory>

namespace rpt {

namespace {

// The report's variables first, then the station's context.
class ReportContext : public eng::EvalContext {
public:
    ReportContext(const Variables &vars, const eng::EvalContext *station) : m_vars(vars), m_station(station) {}
    std::optional<eng::Value> variable(const QString &name) const override
    {
        if (const eng::Value *v = m_vars.find(name))
            return *v;
        return m_station ? m_station->variable(name) : std::nullopt;
    }
    const eng::Cursor *cursorByAlias(const QString &alias) const override
    {
        return m_station ? m_station->cursorByAlias(alias) : nullptr;
    }

private:
    const Variables &m_vars;
    const eng::EvalContext *m_station;
};

} // namespace

Evaluator::Fn ExpressionEvaluator::compile(const QString &expr, const eng::FieldList &fields) const
{
    auto parsed = std::make_shared<const eng::Expression>(expr);
    // Without a row, fields read as the empty values of an empty record set
    // of the same structure (the engine's EOF).
    auto empty = std::make_shared<eng::MemCursor>(QString(), fields);
    const eng::EvalContext *station = m_station;
    return [parsed, empty, station](const eng::Record *row, const Variables &vars) {
        const ReportContext ctx(vars, station);
        return row ? parsed->evaluate(*row, &ctx) : parsed->evaluate(*empty, &ctx);
    };
}

const Evaluator &defaultEvaluator()
{
    static const ExpressionEvaluator e;
    return e;
}

} // namespace rpt
