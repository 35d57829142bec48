#pragma once
// UnitOfWork: the pending changes of several views and server statements on
// one connection, committed in one transaction or not at all. Slip issue
// books a schedule's quantities with a server-side statement
// ("CH = CH + ?") in the same transaction as the new slip row.
//
//   UnitOfWork w(conn);
//   w.add(songView);                                   // its pending rows
//   w.exec("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ? WHERE \"id\" = ?", {load, id},
//          Expect::ExactlyOne);                        // the schedule must be there
//   w.commit();                                        // all or nothing
//   yejungView.refreshRow(row);                        // show the booked values
//
// Steps run in the order they were added. On any failure the transaction is
// rolled back and the views keep every pending change (nothing is lost), except
// a row whose update or delete was refused because another station changed
// it: that row is re-read from the server and EngineError(ErrUpdateConflict)
// thrown. A statement that changes another number of rows than it expects
// (a booking whose schedule was deleted meanwhile) rolls the whole unit back
// with EngineError(ErrUpdateConflict) naming the statement.
#include "engine/connection.h"

#include <variant>
#include <vector>

namespace eng {

class ViewCursor;

// How many rows a statement of a unit of work must change.
enum class Expect { Any, AtLeastOne, ExactlyOne };

// A statement for a unit of work: its values bound, never pasted.
struct ServerStatement {
    QString sql;
    SqlParams params;
    Expect expect = Expect::Any;
};

class UnitOfWork {
public:
    explicit UnitOfWork(Connection &c) : m_conn(&c) {}

    // Throws EngineError(ErrConnectivity) for a view on another connection.
    // A view added again keeps its first place (its rows are sent once).
    void add(ViewCursor &view);
    void exec(const QString &sql, const SqlParams &params = {}, Expect expect = Expect::Any);
    void exec(const ServerStatement &s) { m_steps.emplace_back(s); }
    // Runs everything in one transaction; returns the rows changed by each
    // statement (in the order of exec()). The steps are cleared afterwards,
    // whether it succeeded or not.
    std::vector<int> commit();

private:
    Connection *m_conn;
    std::vector<std::variant<ViewCursor *, ServerStatement>> m_steps;
};

} // namespace eng
