#include "engine/unitofwork.h"

#include "engine/error.h"
#include "engine/viewcursor.h"

#include <optional>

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

void UnitOfWork::exec(const QString &sql, const SqlParams &params, Expect expect)
{
    m_steps.emplace_back(ServerStatement{sql, params, expect});
}

namespace {

bool asExpected(Expect e, int affected)
{
    switch (e) {
    case Expect::Any: return true;
    case Expect::AtLeastOne: return affected >= 1;
    case Expect::ExactlyOne: return affected == 1;
    }
    return false;
}

} // namespace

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
    std::optional<EngineError> missed;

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
                    if (o.refused) {
                        conflictView = view;
                        conflictOp = op;
                        break;
                    }
                    done.push_back({view, op, o});
                }
                if (conflictView)
                    break;
            } else {
                const ServerStatement &s = std::get<ServerStatement>(step);
                const int n = m_conn->exec(s.sql, s.params);
                if (!asExpected(s.expect, n)) {
                    // -1 (the driver cannot tell) is a miss as well: the
                    // booking it stands for cannot be shown to have happened.
                    missed = EngineError(ErrUpdateConflict,
                                         QStringLiteral("서버 문장 %1 이(가) 바꾼 행이 %2 개입니다 (%3 이어야 합니다): 다른 곳에서 먼저 바꾸거나 지운 자료입니다. "
                                                        "작업 전체를 되돌렸습니다; 아무것도 저장하지 않았습니다.")
                                             .arg(affected.size() + 1)
                                             .arg(n)
                                             .arg(s.expect == Expect::ExactlyOne ? QStringLiteral("한 행") : QStringLiteral("한 행 이상")),
                                         m_conn->scrub(s.sql));
                    break;
                }
                affected.push_back(n);
            }
        }
        if (!conflictView && !missed)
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
    if (missed) {
        m_conn->rollback();
        throw *missed;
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
