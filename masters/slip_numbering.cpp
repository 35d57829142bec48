/*
 * Builds the INSERT of a new slip as SQL text with a matching list of bound values, and commits it
 * in a loop that starts over when the number is refused. The caller's steps run on a new unit in
 * each round, after the lock, and slipNumberTaken decides whether a failed commit earns another
 * round. The number is known only to the server, so slipNumberOfKey reads it back by the issue
 * key.
 */
#include "masters/slip_numbering.h"

#include "data/local_layouts.h"
#include "engine/connection.h"
#include "engine/error.h"
#include "engine/field.h"
#include "engine/schema.h"

#include <QStringList>

namespace st {

namespace {

// The list is built on the first call and kept, so the returned reference stays valid afterwards.
const eng::FieldDef &slipField(QStringView name)
{
    static const eng::FieldList fields = slipFields();
    const int i = eng::findField(fields, name);
    if (i < 0)
        throw eng::EngineError(eng::ErrFieldNotFound, QStringLiteral("송장 필드 %1 이(가) 없습니다").arg(name));
    return fields[i];
}

bool named(const QString &name, const char *what)
{
    return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

} // namespace

eng::ServerStatement newSlipInsertStatement(const SlipValues &values, const QString &workDay, SlipNumberScope scope,
                                            double hon, const QString &entity, qint64 scheduleId)
{
    QStringList columns, marks;
    eng::SqlParams params;
    // The skipped names would otherwise stand twice in the column list. NUGE1 and NUGE2 are
    // skipped only with a schedule; without one the caller's values go in.
    for (const auto &[name, value] : values) {
        // The statement draws these itself.
        if (named(name, "CONO") || (scheduleId > 0 && (named(name, "NUGE1") || named(name, "NUGE2"))) || named(name, "id"))
            continue;
        columns << eng::sqlName(name);
        marks << QStringLiteral("?");
        params << eng::toSqlValue(slipField(name).coerce(value));
    }
    // This picks the slips that are counted; the new row's own entity column comes from values.
    const QString e = entity.trimmed().isEmpty() ? QStringLiteral("001") : entity.trimmed();
    columns << QStringLiteral("\"cono\"");
    // COALESCE turns the MAX of no rows into 0, so the first slip gets 1; after a highest number
    // of 12 the next is 13. The parameters must follow the order of the question marks.
    if (scope == SlipNumberScope::KindAndEntity) {
        marks << QStringLiteral("(SELECT COALESCE(MAX(\"cono\"), 0) + 1 FROM \"songjang\" WHERE \"date\" = ? AND \"hon\" = ? "
                                "AND COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001') = ?)");
        params << QVariant(workDay) << QVariant(hon) << QVariant(e);
    } else {
        marks << QStringLiteral("(SELECT COALESCE(MAX(\"cono\"), 0) + 1 FROM \"songjang\" WHERE \"date\" = ? "
                                "AND COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001') = ?)");
        params << QVariant(workDay) << QVariant(e);
    }
    if (scheduleId > 0) {
        columns << QStringLiteral("\"nuge1\"") << QStringLiteral("\"nuge2\"");
        marks << QStringLiteral("(SELECT \"nuge\" FROM \"yejung\" WHERE \"id\" = ?)")
              << QStringLiteral("(SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?)");
        params << QVariant(scheduleId) << QVariant(scheduleId);
    }
    return {QStringLiteral("INSERT INTO \"songjang\" (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")),
                                                                             marks.join(QStringLiteral(", "))),
            params, eng::Expect::ExactlyOne};
}

bool slipNumberTaken(const eng::EngineError &e)
{
    // The error number alone also covers other failures, so the index name must appear too.
    return e.number() == eng::ErrConnectivity
        && (e.message().contains(QLatin1String("_cono_unique")) || e.statement().contains(QLatin1String("_cono_unique")));
}

void lockSlipNumbers(eng::UnitOfWork &w, eng::Connection &c)
{
    if (c.kind() == eng::Connection::Kind::Odbc)
        w.exec(QStringLiteral("LOCK TABLE \"songjang\" IN SHARE ROW EXCLUSIVE MODE"));
}

void commitNewSlip(eng::Connection &c, const std::function<void(eng::UnitOfWork &)> &steps, int attempts)
{
    // With attempts at 5 the fifth refusal throws. An error thrown by steps itself lies outside
    // the try and is not retried. Since steps may run several times, it must not rely on running
    // once.
    for (int attempt = 1;; ++attempt) {
        eng::UnitOfWork w(c);
        lockSlipNumbers(w, c);
        steps(w);
        try {
            w.commit();
            return;
        } catch (const eng::EngineError &e) {
            if (!slipNumberTaken(e))
                throw;
            if (attempt >= attempts)
                throw eng::EngineError(eng::ErrUpdateConflict,
                                       QStringLiteral("송장 번호를 다른 곳에서 먼저 썼습니다 (%1 번). 송장을 저장하지 않았습니다; 다시 하세요.")
                                           .arg(attempts),
                                       e.statement());
        }
    }
}

int slipNumberOfKey(eng::Connection &c, const QString &key)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT \"cono\" FROM \"songjang\" WHERE \"issue_key\" = ?"), {QVariant(key)});
    return v.isValid() && !v.isNull() ? int(v.toDouble()) : 0;
}

} // namespace st
