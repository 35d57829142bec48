#pragma once
// The number of a new slip, drawn on the server in the statement that
// inserts the slip, and the retry when another station took it first.
//
// A slip number is never computed from a view read some time ago: the
// INSERT itself takes 1 + the highest CONO of the work day's slips in its
// scope (void slips included), under the lock the unit of work holds (on
// PostgreSQL the slip table in SHARE ROW EXCLUSIVE mode, taken first, as
// every issue does). The unique index on (DATE, HON, entity, CONO) keeps a
// second slip of one number out on any server; a refusal by it is retried
// with a fresh number.
//
// Two scopes: the plant-1 issue numbers within the slip's kind and entity;
// the load diversion (and the older slip manager's added slip) within the
// entity over every kind, so the number is also new in its kind.
#include "engine/unitofwork.h"
#include "engine/value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace eng {
class Connection;
class EngineError;
} // namespace eng

namespace st {

enum class SlipNumberScope { KindAndEntity, Entity };

using SlipValues = QList<QPair<QString, eng::Value>>;

// The INSERT of a new slip of the work day: the values of the row (slip
// field name -> value; coerced to the slip's fields, so a text CP949
// cannot hold or a number its column cannot hold throws EngineError
// before anything is sent); CONO computed on the server for the scope
// (hon is used for KindAndEntity only; entity: empty counts as "001");
// NUGE1 and NUGE2 read from the schedule row scheduleId (after a booking
// in the same unit of work), or, with scheduleId 0, taken from values.
eng::ServerStatement newSlipInsertStatement(const SlipValues &values, const QString &workDay, SlipNumberScope scope,
                                            double hon, const QString &entity, qint64 scheduleId);

// A refusal of the unique index on the slip number.
bool slipNumberTaken(const eng::EngineError &e);

// The first statement of every unit of work that numbers a slip: on
// PostgreSQL the slip table locked against other numbering (nothing on
// SQLite, where a writer holds the whole database).
void lockSlipNumbers(eng::UnitOfWork &w, eng::Connection &c);

// Commits a unit of work that inserts a new slip: steps(w) fills a fresh
// unit each time (after lockSlipNumbers); a commit refused by the slip
// number's unique index is repeated, at most attempts times in all. Any
// other error, or the last refusal (EngineError(ErrUpdateConflict)), is
// thrown after the rollback.
void commitNewSlip(eng::Connection &c, const std::function<void(eng::UnitOfWork &)> &steps, int attempts = 5);

// The number the server gave the slip of this issue key (0 when none).
int slipNumberOfKey(eng::Connection &c, const QString &key);

} // namespace st
