#include "engine/unitofwork.h"

#include "engine/error.h"
#include "engine/viewcursor.h"

namespace eng {

void UnitOfWork::add(ViewCursor &view)
{
    if (&view.connection() != m_conn)
        throw EngineError(ErrConnectivity,
                          QStringLiteral("뷰 %1 은(는) 다른 연결의 뷰라 한 트랜잭션에 넣을 수 없습니다 (%2)").arg(view.name(), m_conn->name()),
                          QStringLiteral("BEGIN TRANSACTION"));
    // A view sends its pending rows once, at its first place: a second
    // step would insert its appended rows again in the same transaction.
    for (const auto &step : m_steps)
        if (const auto *v = std::get_if<ViewCursor *>(&step); v && *v == &view)
            return;
    m_steps.emplace_back(&view);
}

void UnitOfWork::exec(const QString &sql, const SqlParams &params)
{
    m_steps.emplace_back(Statement{sql, params});
}

std::vector<int> UnitOfWork::commit()
{
    struct Done {
        ViewCursor *view;
        ViewCursor::Op op;
        ViewCursor::Outcome outcome;
    };
    auto steps = std::move(m_steps);
    m_steps.clear();
    std::vector<Done> done;
    std::vector<int> affected;
    ViewCursor *conflictView = nullptr;
    ViewCursor::Op conflictOp{};

    m_conn->begin();
    try {
        for (auto &step : steps) {
            if (auto *v = std::get_if<ViewCursor *>(&step)) {
                ViewCursor *view = *v;
                for (int row : view->pendingRows()) {
                    ViewCursor::Op op;
                    if (!view->planRow(row, op))
                        continue;
                    const ViewCursor::Outcome o = view->execute(op);
                    if (op.kind == ViewCursor::Op::Update && o.affected == 0) {
                        conflictView = view;
                        conflictOp = op;
                        break;
                    }
                    done.push_back({view, op, o});
                }
                if (conflictView)
                    break;
            } else {
                const Statement &s = std::get<Statement>(step);
                affected.push_back(m_conn->exec(s.sql, s.params));
            }
        }
        if (!conflictView)
            m_conn->commit();
    } catch (...) {
        // The first error is the one to report; a rollback on a lost
        // connection fails as well and ends the transaction all the same.
        try {
            m_conn->rollback();
        } catch (const EngineError &) {
        }
        throw;
    }
    if (conflictView) {
        m_conn->rollback();
        throw conflictView->conflictError(conflictOp);
    }
    for (const Done &d : done)
        d.view->complete(d.op, d.outcome);
    return affected;
}

} // namespace eng
