// Remote views, units of work and temporary results against a real server:
// SQLite (tst_views_sqlite) and PostgreSQL through ODBC (tst_views_pg, with
// the cluster of scripts/test). The same cases run on both.
#include "serverfixture.h"

#include "engine/cp949.h"
#include "engine/datasources.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/sqlresult.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace eng;

namespace {

// Dates travel as text in this dotted form, both in the raw SQL and in the yydate global. A view's
// date field is set from a QDate instead, so QDate(2024, 3, 7) written through a cursor must land
// on the server as exactly this text to be found by the day's queries.
const QString kDay1 = QStringLiteral("2024.03.07");
const QString kDay2 = QStringLiteral("2024.03.08");

// The station's globals as the views read them.
struct Globals {
    // Keys must be stored in lower case: the resolver lowers the name it is asked for, but not the
    // keys. A view asking for S_DATE finds "s_date", while a value stored under "S_DATE" would be
    // reported as missing.
    QMap<QString, Value> values;
    // The returned function keeps a pointer to this object and looks the name up at the moment of
    // the call. A value inserted after a view was opened is therefore seen at its next query, and
    // the Globals object has to outlive every cursor that was given the resolver.
    ParamResolver resolver()
    {
        return [this](const QString &name) -> Value {
            const auto it = values.find(name.toLower());
            // A missing name throws instead of yielding an empty value, so a query can't quietly
            // run for an empty day. viewsDefinedAtRunTime and
            // conflictAtFailedRequeryIsStillReported depend on this.
            if (it == values.end())
                throw EngineError(ErrVariableNotFound, QStringLiteral("변수 %1 이(가) 없습니다").arg(name), name);
            return *it;
        };
    }
};

// A loopback port on which nothing listens (bound, read and released).
quint16 deadPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the structure leaves the port at 0, which asks the kernel to choose a free one.
    // getsockname then reads back which port that was, and closing the socket leaves it without a
    // listener, so a connection attempt is refused.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    // The port is stored in network byte order. Port 50000 is 0xC350; a little-endian machine
    // reads those two bytes as 0x50C3, that is 20675, and ntohs turns them back.
    return ntohs(a.sin_port);
}

// Builds the text a character column holds after a view has written it. The width counts CP949
// bytes, not characters: a Hangul syllable takes two, so a text of two syllables at width 50 gets
// 46 blanks and is 48 characters long. awkwardTextsReadWhole also passes a text far wider than the
// column and expects the same cut as the view makes.
QString padded(const QString &s, int width)
{
    return cp949::decode(cp949::padRight(cp949::encode(s), width));
}

} // namespace

// Each case plays one or two stations: it puts rows on the server with plain SQL, edits them
// through a ViewCursor, and then checks the server with SQL again, so that a cursor is not checked
// by its own memory alone. The two connections and the globals are shared by all cases, and init()
// brings tables and globals back to a known state before each one. A function ending in _data
// supplies the rows for the case of the same name.
class TstViews : public QObject {
    Q_OBJECT

    tst::Backend m_backend{kPg};
    // Besides acting as a station this connection is the observer: serverSchedule and serverText
    // go through it even when the cursor under test works on another connection. The backend is
    // declared before both connections, so it is destroyed after them.
    std::unique_ptr<Connection> m_a; // station A
    std::unique_ptr<Connection> m_b; // station B
    Globals m_globals;

    // Opens a container view for the work day that m_globals holds at this moment. Failures to
    // open come out as EngineError. Since a cursor sends its pending change when it is destroyed,
    // the scope of the returned pointer is part of what a test does.
    std::unique_ptr<ViewCursor> view(const QString &name, Connection &c)
    {
        auto v = std::make_unique<ViewCursor>(tst::container().requireView(name), c, m_globals.resolver());
        v->open();
        return v;
    }

    // A schedule row straight on the server (another station's insert).
    qint64 serverSchedule(const QString &day, int code, const QString &remk = {})
    {
        // The texts are stored without padding, unlike what a view would write, so a later
        // comparison can tell an untouched row from one a view has sent. The fixed quantity 10.0
        // in "ye" is relied on by later checks, for example 10 - 12.5 = -2.5 for the remainder in
        // unitOfWorkCommitsTogether. Day and code together must be new, because a unique index
        // refuses a second row with the same pair.
        m_a->exec(QStringLiteral("INSERT INTO \"yejung\" (\"date\", \"code\", \"remk\", \"saho\", \"ye\") VALUES (?, ?, ?, ?, ?)"),
                  {day, double(code), remk, QStringLiteral("거래처%1").arg(code), 10.0});
        // The highest id is the row just inserted, because ids grow and no other insert runs
        // between the two statements.
        return m_a->scalar(QStringLiteral("SELECT MAX(\"id\") FROM \"yejung\"")).toLongLong();
    }

    // Reads one column as the server holds it, trailing blanks included, so comparisons against
    // padded() are exact. A column name can't be a bound parameter, hence it goes into the
    // statement through sqlName while the id is bound. A NULL comes back as an empty string;
    // nullsFromTheServer therefore asks for isNull itself.
    QString serverText(const QString &column, qint64 id)
    {
        return m_a->scalar(QStringLiteral("SELECT %1 FROM \"yejung\" WHERE \"id\" = ?").arg(sqlName(column)), {id}).toString();
    }

private Q_SLOTS:
    // A skip here skips every case of the class, so without a configured server nothing below runs
    // with null connections.
    void initTestCase()
    {
        if (!m_backend.prepare())
            QSKIP("PostgreSQL is not configured (run scripts/test)");
        m_a = m_backend.open();
        m_b = m_backend.open();
    }

    // Runs before every case and again before every data row. Only these two tables are emptied; a
    // case that uses another table, such as readOnlyViewRefusesChanges, has to clear it itself.
    void init()
    {
        tst::Backend::clear(*m_a, {QStringLiteral("YEJUNG"), QStringLiteral("SONGJANG")});
        // Cases change, add and remove globals, and one of them leaves the map empty, so the work
        // day is set anew for each.
        m_globals.values.clear();
        m_globals.values.insert(QStringLiteral("yydate"), Value(kDay1));
    }

    // Follows one cursor through its whole life. The second row lies on another day and must stay
    // invisible until the work day changes, which shows that the parameter really limits the
    // query.
    void roundTripEditAppendDeleteRequery()
    {
        serverSchedule(kDay1, 1, QStringLiteral("첫째"));
        serverSchedule(kDay2, 1, QStringLiteral("다음날"));
        auto v = view(QStringLiteral("예정"), *m_a);
        QCOMPARE(v->recordCount(), 1);
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("첫째"), 50));
        QCOMPARE(v->fieldCount(), 50);

        // Edit: nothing reaches the server before the pointer leaves the row.
        v->replace(u"REMK", Value(QStringLiteral("고침")));
        const qint64 id1 = v->currentId();
        // The server still has the unpadded text of the direct insert. Had the edit been sent
        // already, the text would be the new one, padded to 50 bytes.
        QCOMPARE(serverText(QStringLiteral("REMK"), id1), QStringLiteral("첫째"));

        // Append: the edited row is sent when the pointer leaves it.
        v->appendBlank();
        QCOMPARE(serverText(QStringLiteral("REMK"), id1), padded(QStringLiteral("고침"), 50));
        v->replace(u"CODE", Value(2));
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        v->replace(u"SAHO", Value(QStringLiteral("새 거래처")));
        // The appended row is the last of two, so after going to the top one skip comes back to
        // it. The round trip shows that the id now belongs to the row itself and was not merely
        // kept for the moment of the insert.
        v->goTop(); // leaves the new row: inserted, its id read back
        v->skip(1);
        const qint64 id2 = v->currentId();
        QVERIFY(id2 > 0);
        QCOMPARE(serverText(QStringLiteral("SAHO"), id2), padded(QStringLiteral("새 거래처"), 30));
        // A change of the appended row goes by its new id, not as a second insert.
        v->replace(u"YE", Value(5.0));
        v->send();
        // Two rows for the day: the first one and the appended one. A change sent as another
        // insert would make it three.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"date\" = ?"), {kDay1}).toInt(), 2);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id2}).toDouble(), 5.0);

        // Delete by id, sent at the re-query.
        v->goTop();
        v->deleteRecord();
        v->requery();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"id\" = ?"), {id1}).toInt(), 0);
        QCOMPARE(v->recordCount(), 1);
        QCOMPARE(v->currentId(), id2);
        // After a re-query the pointer stands on the first row of the new result, here the
        // appended row, since the deleted one is gone.
        QCOMPARE(v->recno(), 1);

        // The work-day parameter is read again at every re-query.
        m_globals.values.insert(QStringLiteral("yydate"), Value(kDay2));
        v->requery();
        QCOMPARE(v->recordCount(), 1);
        QCOMPARE(v->value(u"REMK").toText().trimmed(), QStringLiteral("다음날"));
        // The cursor keeps the parameters of its last query in the order they were bound; the work
        // day is the first one here, and it is in text form.
        QCOMPARE(v->lastParameters().value(0).toString(), kDay2);
    }

    // Codes 1 to 4 are read and the even ones shown, with the pointer on code 4. Code 6 arrives on
    // the server meanwhile. After the re-query the filter must apply to the new rows too, giving
    // 2, 4 and 6, and the pointer must be on the first visible row, code 2, not on the hidden row
    // 1.
    void filterSurvivesRequeryPointerOnFirstRow()
    {
        for (int code = 1; code <= 4; ++code)
            serverSchedule(kDay1, code);
        auto v = view(QStringLiteral("예정"), *m_a);
        v->setFilter([](const Record &r) { return int(r.value(u"CODE").toNumber()) % 2 == 0; }, QStringLiteral("MOD(CODE,2)=0"));
        v->goBottom();
        serverSchedule(kDay1, 6);
        v->requery();
        QCOMPARE(v->count(), 3);
        QCOMPARE(v->value(u"CODE").toNumber(), 2.0);
        QVERIFY(v->hasFilter());
    }

    // Each text holds characters that mean something to SQL, to an ODBC connection string, to the
    // engine's own ?name parameters or to a text encoding of rows. They must pass as plain data in
    // both directions. All of them fit in 50 bytes, so the case compares whole texts.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("korean") << QStringLiteral("곰달아스콘 출하관리");
        QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" ''");
        QTest::newRow("comma semicolon") << QStringLiteral("a,b;c;;d,");
        QTest::newRow("braces") << QStringLiteral("{x}} {{y} }");
        QTest::newRow("sql") << QStringLiteral("'); DROP TABLE yejung; --");
        QTest::newRow("marker") << QStringLiteral("?yydate :name $1 ?");
        QTest::newRow("backslash") << QStringLiteral("C:\\tavo\\MADBF\\");
        QTest::newRow("mixed") << QStringLiteral("현장 'A';{B},\"C\"");
        QTest::newRow("control") << QStringLiteral("a\nb\tc\\d\"e\u0001");
        QTest::newRow("json") << QStringLiteral("[\"x\", 1, null]");
    }
    // Sends the text in two columns and reads it back in three ways: raw, as a bound value in a
    // WHERE clause, and through a view on the other connection. A text pasted into a statement
    // anywhere on these paths would break at least one of the rows.
    void textsRoundTrip()
    {
        QFETCH(QString, text);
        auto v = view(QStringLiteral("예정"), *m_a);
        v->appendBlank();
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        v->replace(u"REMK", Value(text));
        v->replace(u"JAGUP", Value(text));
        v->send();
        const qint64 id = v->currentId();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(text, 50));
        // A bound parameter finds it again.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"jagup\" = ?"), {padded(text, 50)}).toInt(), 1);
        auto w = view(QStringLiteral("예정"), *m_b);
        QCOMPARE(w->recordCount(), 1);
        QCOMPARE(w->value(u"REMK").toText(), padded(text, 50));
        // The table must still exist and hold exactly the one row, which matters above all for the
        // text that contains a DROP TABLE.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 1);
    }

    void widthsAndRoundingAsLocalTables()
    {
        auto v = view(QStringLiteral("예정"), *m_a);
        v->appendBlank();
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        // Sixteen syllables make 32 bytes. The column holds 30, so the last syllable is dropped
        // and fifteen remain; no padding is needed because they fill the width exactly.
        v->replace(u"SAHO", Value(QStringLiteral("가나다라마바사아자차카타파하가나")));  // 32 bytes -> 30
        // The column has two decimals, so 12.345 must arrive as 12.35, rounded and not cut to
        // 12.34.
        v->replace(u"YE", Value(12.345));
        v->send();
        const qint64 id = v->currentId();
        QCOMPARE(serverText(QStringLiteral("SAHO"), id), QStringLiteral("가나다라마바사아자차카타파하가"));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), 12.35);
        // A text that another program stored unpadded reads padded.
        const qint64 other = serverSchedule(kDay1, 9, QStringLiteral("짧음"));
        v->requery();
        // Record numbers start at 1 while rowId counts rows from 0, hence the subtraction. The row
        // is searched by id because the test doesn't assume where the second row appears in the
        // view's order.
        QVERIFY(v->locate([other, &v](const Record &r) { return v->rowId(r.recno() - 1) == other; }));
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("짧음"), 50));
        QCOMPARE(v->value(u"YE").toNumber(), 10.0);
        QCOMPARE(v->value(u"DATE").toDate(), QDate(2024, 3, 7));
    }

    // Changes the same row again and again through one cursor. After every send the values just
    // written become the ones the next check compares, so a number that comes back from the server
    // in a slightly different form would make the next pass fail as a conflict with itself.
    void fractionalQuantityChangesAgainAndAgain()
    {
        // The optimistic check compares the quantities read with the server's
        // NUMERIC values: 60.3 must equal 60.30 there.
        const qint64 id = serverSchedule(kDay1, 1);
        auto v = view(QStringLiteral("예정"), *m_a);
        for (double ye : {60.3, 0.1, 12.35, 9999.99, -4.8}) {
            v->replace(u"YE", Value(ye));
            // The subtraction gives doubles that are often not the nearest value to a two-decimal
            // number. The cursor has to settle on the rounded value, or the next pass would check
            // for a JAN the server doesn't hold.
            v->replace(u"JAN", Value(ye - 0.7));
            v->send();
            QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), ye);
            // Finds the row by equality with a bound double, the same kind of comparison the
            // update's own check depends on.
            QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"ye\" = ?"), {ye}).toInt(), 1);
        }
        // Another station's change since our read is still refused.
        m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"ye\" = 1.1 WHERE \"id\" = ?"), {id});
        v->replace(u"YE", Value(2.2));
        QVERIFY_THROWS_EXCEPTION(EngineError, v->send());
        // A refused row is read again from the server, so the cursor shows the other station's 1.1
        // and not its own 2.2.
        QCOMPARE(v->value(u"YE").toNumber(), 1.1);
    }

    // The appended row never sets the company code. The view must supply an empty text for it,
    // because SQL treats NULL and '' differently in comparisons, and the filter below has to
    // accept the row.
    void emptyCompanyCodeIsEmptyTextNotNull()
    {
        auto v = view(QStringLiteral("예정"), *m_a);
        v->appendBlank();
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        v->replace(u"CODE", Value(1));
        // The re-query first sends the appended row and then reads it back, so the values checked
        // below come from the server and not from the blank record in memory.
        v->requery();
        QCOMPARE(v->recordCount(), 1);
        const Value code = v->value(u"법인코드");
        QVERIFY(code.isText());
        QVERIFY(!code.isNull());
        QVERIFY(code.isEmpty());
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"법인코드\" IS NULL")).toInt(), 0);
        // The company-1 filter (code "001" or empty) shows it.
        v->setFilter([](const Record &r) {
            const QString c = r.value(u"법인코드").toText().trimmed();
            return c == QLatin1String("001") || c.isEmpty();
        });
        // Setting a filter doesn't move the pointer. Going to the top puts it on a row that passes
        // the filter.
        v->goTop();
        QCOMPARE(v->count(), 1);
        // Unset date and numbers travel as the empty date and 0.
        QCOMPARE(v->value(u"F_CH").toNumber(), 0.0);
        auto s = view(QStringLiteral("송장"), *m_a);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->send();
        // The slip was sent with only DATE set. Its other date column must hold the engine's text
        // for an empty date and not NULL.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ydate\" FROM \"songjang\"")).toString(), kEmptyDateText);
    }

    // Both cursors read the row before either writes. This works only if an update sends and
    // checks just the columns that were changed: B still holds the old REMK, and sending or
    // comparing it would undo A's text or be refused.
    void twoStationsDifferentColumnsBothLand()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        auto a = view(QStringLiteral("예정"), *m_a);
        auto b = view(QStringLiteral("예정"), *m_b);
        a->replace(u"REMK", Value(QStringLiteral("A의 비고")));
        b->replace(u"JAGUP", Value(QStringLiteral("B의 작업")));
        a->send();
        b->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(QStringLiteral("A의 비고"), 50));
        QCOMPARE(serverText(QStringLiteral("JAGUP"), id), padded(QStringLiteral("B의 작업"), 50));
        a->requery();
        QCOMPARE(a->value(u"JAGUP").toText().trimmed(), QStringLiteral("B의 작업"));
    }

    // Both stations read the same row and change the same column; the first to leave the row wins.
    // The second row exists only so that there is somewhere to move to.
    void twoStationsSameColumnSecondRefused()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        serverSchedule(kDay1, 2);
        auto a = view(QStringLiteral("예정"), *m_a);
        auto b = view(QStringLiteral("예정"), *m_b);
        a->replace(u"REMK", Value(QStringLiteral("먼저")));
        b->replace(u"REMK", Value(QStringLiteral("나중")));
        b->replace(u"JAGUP", Value(QStringLiteral("같이 바꿈")));
        a->skip(1); // A's change lands when its pointer leaves the row
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(QStringLiteral("먼저"), 50));

        // B's move off the row sends, is refused and reported; the pointer stays.
        bool refused = false;
        // Written out instead of using the macro because the error's number and statement are
        // checked, and the flag proves that an exception was thrown at all.
        try {
            b->skip(1);
        } catch (const EngineError &e) {
            refused = true;
            QCOMPARE(e.number(), int(ErrUpdateConflict));
            QVERIFY(e.statement().contains(QLatin1String("UPDATE")));
        }
        QVERIFY(refused);
        // A move that can't send its change must not happen; otherwise the error would be shown
        // while the pointer stands on a different row.
        QCOMPARE(b->currentId(), id);
        // B's cursor shows the server's row, its own change dropped as a whole.
        QCOMPARE(b->value(u"REMK").toText(), padded(QStringLiteral("먼저"), 50));
        // JAGUP itself was in no conflict, but both columns belonged to one update. Keeping half
        // of it would leave the user with a change that was never accepted as entered.
        QCOMPARE(b->value(u"JAGUP").toText().trimmed(), QString());
        QVERIFY(!b->hasPendingChanges());
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(QStringLiteral("먼저"), 50));
        // B can change it again now that it holds the server's values.
        b->replace(u"REMK", Value(QStringLiteral("다시")));
        // The re-read after the refusal also renewed the values used for the check, so this update
        // compares against A's text and passes.
        b->skip(1);
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(QStringLiteral("다시"), 50));
    }

    // Station A changes a row and sends it; station B, which read it before,
    // deletes it: refused and reported wherever B's delete goes out (a move,
    // the destructor's reporter, a unit of work), the row re-read, A's
    // change kept. A row A deleted first is simply gone for B as well.
    void staleDeleteIsRefusedAndReported_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("pointer move") << "skip";
        QTest::newRow("destructor reporter") << "destructor";
        QTest::newRow("unit of work") << "unit";
    }
    void staleDeleteIsRefusedAndReported()
    {
        QFETCH(QString, path);
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        serverSchedule(kDay1, 2);
        // B opens its view before A sends. It therefore holds YE = 10.0 while the server gets
        // 33.5, which is what makes B's delete stale.
        auto b = view(QStringLiteral("예정"), *m_b);
        auto a = view(QStringLiteral("예정"), *m_a);
        a->replace(u"YE", Value(33.5));
        a->send();
        QCOMPARE(b->currentId(), id);
        b->deleteRecord();
        // Collects the error numbers of whichever path runs, so that the check after the branches
        // can require exactly one report: neither silence nor a repeat.
        QList<int> errors;
        if (path == QLatin1String("skip")) {
            try {
                b->skip(1);
            } catch (const EngineError &e) {
                errors << e.number();
                QVERIFY(e.statement().contains(QLatin1String("DELETE")));
            }
            // The row is back, with the server's values.
            QCOMPARE(b->currentId(), id);
            QVERIFY(!b->isDeleted());
            QCOMPARE(b->value(u"YE").toNumber(), 33.5);
            QVERIFY(!b->hasPendingChanges());
        } else if (path == QLatin1String("destructor")) {
            // A destructor can't throw to its caller, so the error comes out through this
            // function. It must be set before the reset, which is what sends the delete.
            b->setErrorReporter([&](const EngineError &e) { errors << e.number(); });
            b.reset();
        } else {
            // The statement comes first and succeeds with exactly one row; the view's delete then
            // fails. The counter of the other schedule must be back at 0 afterwards, which proves
            // that the refusal rolled back the whole unit.
            UnitOfWork w(*m_b);
            w.exec(QStringLiteral("UPDATE \"yejung\" SET \"nuge\" = \"nuge\" + 1 WHERE \"code\" = 2"), {}, Expect::ExactlyOne);
            w.add(*b);
            try {
                w.commit();
            } catch (const EngineError &e) {
                errors << e.number();
            }
            QVERIFY(!b->isDeleted());
            QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"nuge\" FROM \"yejung\" WHERE \"code\" = 2")).toDouble(), 0.0);
        }
        QCOMPARE(errors, QList<int>{int(ErrUpdateConflict)});
        // Common to all three paths: the row is still on the server with A's value, so the delete
        // never took place.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), 33.5);

        // Deleted by A first: B's delete finds nothing to refuse.
        if (!b)
            b = view(QStringLiteral("예정"), *m_b);
        // Gives B a fresh, unmarked copy of the rows before A's delete. The next checks are then
        // about a row that is gone and not about one that was changed.
        b->requery();
        m_a->exec(QStringLiteral("DELETE FROM \"yejung\" WHERE \"id\" = ?"), {id});
        QCOMPARE(b->currentId(), id);
        b->deleteRecord();
        // No exception is expected: the delete affects no row, but the wanted result is already
        // there. An update of a missing row is refused instead, see rowDeletedByOtherStation.
        b->send();
        QVERIFY(!b->hasPendingChanges());
        // A row B inserted itself and deletes again goes as well.
        b->appendBlank();
        b->replace(u"DATE", Value(QDate(2024, 3, 7)));
        b->replace(u"CODE", Value(5));
        b->send();
        b->deleteRecord();
        b->send();
        // Only the schedule with code 2 is left: the first was deleted by A, and code 5 was
        // inserted and deleted by B.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 1);
        // The check of an unchanged row holds for every kind of column as the
        // server gave it: empty dates, defaults, fractions, unpadded texts.
        m_a->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"lube\", \"name\", \"time\") VALUES (?, ?, ?, ?)"),
                  {kDay1, 20.1, QStringLiteral("홍"), QStringLiteral("0930")});
        auto s = view(QStringLiteral("송장"), *m_b);
        QCOMPARE(s->recordCount(), 1);
        // The row was written by plain SQL with most columns left to their defaults. The delete
        // goes through only if what the cursor keeps for its check equals the server's values in
        // every column compared, blanks and decimals included.
        s->deleteRecord();
        s->send();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
    }

    // The order inside a re-query matters: send, query, then throw. The exception reports the lost
    // change, but the cursor already shows the new rows, including the one inserted after it was
    // opened.
    void conflictAtRequeryStillRequeries()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        auto b = view(QStringLiteral("예정"), *m_b);
        b->replace(u"REMK", Value(QStringLiteral("B")));
        m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("A"), id});
        serverSchedule(kDay1, 2);
        QVERIFY_THROWS_EXCEPTION(EngineError, b->requery());
        QCOMPARE(b->recordCount(), 2);
        QCOMPARE(b->recno(), 1);
        QCOMPARE(b->value(u"REMK").toText().trimmed(), QStringLiteral("A"));
    }

    // An update that finds no row is a refusal, not an order to insert it again. The cursor marks
    // the row as gone, and the server table stays empty.
    void rowDeletedByOtherStation()
    {
        const qint64 id = serverSchedule(kDay1, 1);
        auto b = view(QStringLiteral("예정"), *m_b);
        m_a->exec(QStringLiteral("DELETE FROM \"yejung\" WHERE \"id\" = ?"), {id});
        b->replace(u"REMK", Value(QStringLiteral("없는 행")));
        QVERIFY_THROWS_EXCEPTION(EngineError, b->send());
        QVERIFY(b->rowDeleted(0));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 0);
    }

    // Covers the two meanings of revert: an edited row gets back the values it was read with, and
    // an appended row that was never sent disappears. The close at the end would send anything
    // left over, so the final checks also prove that nothing was.
    void revertDropsPendingChanges()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        auto v = view(QStringLiteral("예정"), *m_a);
        v->replace(u"REMK", Value(QStringLiteral("버림")));
        v->revert();
        QCOMPARE(v->value(u"REMK").toText().trimmed(), QStringLiteral("원래"));
        v->appendBlank();
        v->replace(u"REMK", Value(QStringLiteral("버림")));
        v->revert();
        QCOMPARE(v->recordCount(), 1);
        v->close();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), QStringLiteral("원래"));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 1);
    }

    void closeAndDestructorSend()
    {
        const qint64 id = serverSchedule(kDay1, 1);
        {
            auto v = view(QStringLiteral("예정"), *m_a);
            // Nothing sends this change explicitly; the end of the block destroys the cursor, and
            // that has to be enough.
            v->replace(u"REMK", Value(QStringLiteral("닫으며")));
        }
        QCOMPARE(serverText(QStringLiteral("REMK"), id).trimmed(), QStringLiteral("닫으며"));
    }

    // Books a slip and its schedule in one transaction. Adding the view and the statement only
    // queues them; the commit carries both out.
    void unitOfWorkCommitsTogether()
    {
        const qint64 sid = serverSchedule(kDay1, 3);
        auto y = view(QStringLiteral("예정"), *m_a);
        auto s = view(QStringLiteral("송장"), *m_a);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"CODE", Value(3));
        s->replace(u"LUBE", Value(12.5));
        UnitOfWork w(*m_a);
        w.add(*s);
        // In an UPDATE the right-hand sides see the row as it was before the statement. The
        // remainder must therefore add the load itself: "ye" - ("ch" + 12.5) = 10 - 12.5 = -2.5.
        // With "ch" alone it would stay at 10.
        w.exec(QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ?, \"nuge\" = \"nuge\" + 1, \"jan\" = \"ye\" - (\"ch\" + ?) WHERE \"id\" = ?"),
               {12.5, 12.5, sid});
        const std::vector<int> n = w.commit();
        // The result holds one row count for each statement given to exec. The view added to the
        // unit has no entry, although its row was inserted too.
        QCOMPARE(n.size(), size_t(1));
        QCOMPARE(n[0], 1);
        QVERIFY(!s->hasPendingChanges());
        QVERIFY(s->currentId() > 0);
        // This cursor was opened before the booking and still holds the old numbers; the statement
        // went past it. Reading row 0 again brings in what the commit stored.
        y->refreshRow(0);
        QCOMPARE(y->value(u"CH").toNumber(), 12.5);
        QCOMPARE(y->value(u"NUGE").toNumber(), 1.0);
        QCOMPARE(y->value(u"JAN").toNumber(), -2.5);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
    }

    void unitOfWorkFailureKeepsEverything()
    {
        const qint64 sid = serverSchedule(kDay1, 3);
        auto s = view(QStringLiteral("송장"), *m_a);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        UnitOfWork w(*m_a);
        w.add(*s);
        w.exec(QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ? WHERE \"id\" = ?"), {1.0, sid});
        // Queued without an error, as the statement isn't run here. By the time the commit reaches
        // it, the slip and the booking have already gone out in the same transaction and have to
        // be undone.
        w.exec(QStringLiteral("UPDATE \"no_such_table\" SET \"x\" = 1"));
        bool failed = false;
        try {
            w.commit();
        } catch (const EngineError &e) {
            failed = true;
            QCOMPARE(e.number(), int(ErrConnectivity));
        }
        QVERIFY(failed);
        // A transaction left open would swallow the later statements on this shared connection and
        // spoil the cases that follow.
        QVERIFY(!m_a->inTransaction());
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 0.0);
        // The slip is still pending and goes out later.
        QVERIFY(s->hasPendingChanges());
        // The slip never left the cursor's list of pending rows, so the ordinary send now inserts
        // it, exactly once.
        s->send();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
    }

    // The statement runs before the view here, so a conflict in the view must undo work that had
    // already succeeded. Unlike a failing statement, a conflict also makes the view give up its
    // change and show the server's row.
    void unitOfWorkConflictRollsBackStatements()
    {
        const qint64 sid = serverSchedule(kDay1, 3, QStringLiteral("원래"));
        auto y = view(QStringLiteral("예정"), *m_b);
        y->replace(u"REMK", Value(QStringLiteral("B")));
        m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("A"), sid});
        UnitOfWork w(*m_b);
        w.exec(QStringLiteral("UPDATE \"yejung\" SET \"nuge\" = \"nuge\" + 1 WHERE \"id\" = ?"), {sid});
        w.add(*y);
        QVERIFY_THROWS_EXCEPTION(EngineError, w.commit());
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"nuge\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 0.0);
        QCOMPARE(y->value(u"REMK").toText().trimmed(), QStringLiteral("A"));
        // A view of another connection cannot join.
        auto other = view(QStringLiteral("예정"), *m_a);
        UnitOfWork w2(*m_b);
        // Refused at the add and not at the commit: work on another connection could not be part
        // of this one's transaction.
        QVERIFY_THROWS_EXCEPTION(EngineError, w2.add(*other));
    }

    void temporaryResultsByBoundStatement()
    {
        serverSchedule(kDay1, 1, QStringLiteral("가"));
        serverSchedule(kDay1, 2, QStringLiteral("나"));
        serverSchedule(kDay2, 3, QStringLiteral("다"));
        // The named parameter becomes a positional one in q.sql, and the values are then passed in
        // the order of the markers.
        const NamedSql q = parseNamedSql(QStringLiteral("SELECT \"code\", \"remk\" FROM \"yejung\" WHERE \"date\" = ?yydate ORDER BY \"code\""));
        auto c = selectToCursor(*m_a, QStringLiteral("검색"), q.sql, {kDay1});
        QCOMPARE(c->name(), QStringLiteral("검색"));
        QCOMPARE(c->recordCount(), 2);
        QCOMPARE(c->fields()[0].type, 'N');
        QCOMPARE(c->value(0).toNumber(), 1.0);
        c->skip(1);
        // Without a field list the text comes as the server holds it, here without padding, since
        // the row was inserted directly.
        QCOMPARE(c->value(1).toText(), QStringLiteral("나"));
        // With a field list the values take its widths.
        FieldList f{FieldDef{QStringLiteral("CODE"), 'N', 2, 0}, FieldDef{QStringLiteral("REMK"), 'C', 4, 0}};
        auto d = selectToCursor(*m_a, QStringLiteral("Last_song"), q.sql, {kDay1}, f);
        QCOMPARE(d->value(u"REMK").toText(), QStringLiteral("가  "));
    }

    void storedProcedures()
    {
        serverSchedule(kDay1, 4);
        // The two slips differ in "chek". After the calls the schedule shows 10.5 loaded and a
        // count of 1, so the slip with 3.0 is left out, and the remainder is 10 - 10.5 = -0.5.
        m_a->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"lube\", \"chek\", \"cono\") VALUES (?, ?, ?, ?, 1)"), {kDay1, 4.0, 10.5, 0.0});
        m_a->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"lube\", \"chek\", \"cono\") VALUES (?, ?, ?, ?, 2)"), {kDay1, 4.0, 3.0, 1.0});
        const bool called = m_a->callProcedure(QStringLiteral("update_yejung"), {kDay1, 4.0});
        // The call returns false where the database has no procedures, which is the SQLite case.
        // Callers can tell from this that the work was not done.
        QCOMPARE(called, kPg);
        QCOMPARE(m_a->callProcedure(QStringLiteral("update_songjang"), {kDay1, 4.0, 1.0, QStringLiteral("1234")}), kPg);
        if (kPg) {
            auto v = view(QStringLiteral("예정"), *m_a);
            QCOMPARE(v->value(u"CH").toNumber(), 10.5);
            QCOMPARE(v->value(u"NUGE").toNumber(), 1.0);
            QCOMPARE(v->value(u"JAN").toNumber(), -0.5);
        }
        // A procedure name becomes part of the statement text and can't be bound, so a name with
        // anything but an identifier in it must be refused. This holds on both databases.
        QVERIFY_THROWS_EXCEPTION(EngineError, m_a->callProcedure(QStringLiteral("x); DROP TABLE yejung; --"), {}));
    }

    void viewsDefinedAtRunTime()
    {
        // A copy, so that the view defined here isn't seen by other cases that list the shared
        // container. It is declared before the cursor made from its definition and therefore
        // outlives it.
        Container c = tst::container();
        ViewDef d = c.tableView(QStringLiteral("송장누계"), QStringLiteral("tavo폐기출하_A"), QStringLiteral("SONGJANG"),
                                QStringLiteral("date BETWEEN ?S_DATE AND ?E_DATE"), QStringLiteral("date"));
        c.defineView(d);
        m_a->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"cono\") VALUES (?, ?)"), {QStringLiteral("2024.02.29"), 1.0});
        m_a->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"cono\") VALUES (?, ?)"), {kDay1, 2.0});
        m_a->exec(QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"cono\") VALUES (?, ?)"), {kDay2, 3.0});
        // The condition names S_DATE and E_DATE in capitals, and the resolver lowers them. BETWEEN
        // includes both ends: the 29th of February falls out, while the 7th and the 8th of March
        // stay, which gives two rows.
        m_globals.values.insert(QStringLiteral("s_date"), Value(QDate(2024, 3, 1)));
        m_globals.values.insert(QStringLiteral("e_date"), Value(QDate(2024, 3, 8)));
        ViewCursor v(*c.view(QStringLiteral("송장누계")), *m_a, m_globals.resolver());
        v.open();
        QCOMPARE(v.recordCount(), 2);
        QCOMPARE(v.fieldCount(), tst::schema().table(QStringLiteral("SONGJANG"))->columns.size());
        // A missing global is reported, not bound as something else.
        m_globals.values.remove(QStringLiteral("e_date"));
        try {
            v.requery();
            // Reached only if the query ran with some substitute for the missing date. The macro
            // leaves the function at once, so the catch below isn't involved.
            QFAIL("requery without E_DATE");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrVariableNotFound));
        }
    }

    // Opening a view sends its SQL to the server, so a misspelled table or column in any
    // definition shows up here, even if no other case uses that view.
    void everyContainerViewOpens()
    {
        auto sales = m_backend.open(QStringLiteral("sales"));
        // The truck server's view opens on its stand-in, which the tests keep
        // in the sales database.
        tst::schema().create(*sales, eng::kTruckRole);
        Globals g;
        // Supplies all the parameters the container's views ask for. A new view with another
        // parameter needs its name added here, or it fails with the missing-variable error.
        for (const char *n : {"yydate", "s_date", "start_date1"})
            g.values.insert(QString::fromLatin1(n), Value(QDate(2024, 3, 1)));
        for (const char *n : {"e_date", "end_date1"})
            g.values.insert(QString::fromLatin1(n), Value(QDate(2024, 3, 31)));
        for (const QString &name : tst::container().viewNames()) {
            const ViewDef &d = tst::container().requireView(name);
            // The view's connection name leads to a role, and the role decides which open
            // connection serves it: the sales and truck roles go to the sales database and the
            // others to the shipping one.
            const QString role = tst::container().dataSourceOf(d.connection);
            Connection &c = role == QLatin1String("sales") || role == eng::kTruckRole ? *sales : *m_a;
            ViewCursor v(d, c, g.resolver());
            // Caught only to put the view's name in front of the message; with many views in one
            // loop the error alone wouldn't tell which one failed.
            try {
                v.open();
            } catch (const EngineError &e) {
                QFAIL(qPrintable(name + QStringLiteral(": ") + e.message()));
            }
            // Compares what the server returned with the definition, so a column lost or doubled
            // on the way is noticed.
            QCOMPARE(v.fieldCount(), d.columns.size());
        }
    }

    void passwordWithSeparatorsConnects()
    {
        if (!kPg)
            QSKIP("SQLite has no login");
        const QString pw = tst::pgPassword().reveal();
        // Checks the test's own premise. Semicolon and braces are the characters with a meaning in
        // an ODBC connection string, and without them in the password the case would prove
        // nothing.
        QVERIFY(pw.contains(QLatin1Char(';')) && pw.contains(QLatin1Char('}')) && pw.contains(QLatin1Char('{')));
        auto c = m_backend.open();
        QCOMPARE(c->scalar(QStringLiteral("SELECT current_user")).toString(), qEnvironmentVariable("TAVO_PG_LOGIN"));
        // A wrong password is refused with a message that holds neither.
        try {
            // One added character keeps all the separators in place, so the refusal comes from the
            // server's login check and not from a connection string that fell apart.
            Connection::open(tst::pgSource(QStringLiteral("shipping")), qEnvironmentVariable("TAVO_PG_LOGIN"), Secret(pw + QStringLiteral("x")));
            QFAIL("connected with a wrong password");
        } catch (const EngineError &e) {
            QCOMPARE(e.number(), int(ErrConnectivity));
            // Looking for just the first four characters also catches a password that was cut
            // short in the message. The source's name must be there, so that the user knows which
            // connection failed.
            QVERIFY(!e.message().contains(pw.left(4)));
            QVERIFY(e.message().contains(QStringLiteral("tavo출하_A")));
        }
    }

    void pgpassStandsInForThePassword()
    {
        if (!kPg)
            QSKIP("pgpass is PostgreSQL's");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QString pw = tst::pgPassword().reveal();
        // In a pgpass line a colon separates fields and a backslash escapes. Backslashes have to
        // be doubled first: a:b\c becomes a\:b\\c. In the other order the backslash put before the
        // colon would be doubled as well, and the colon would end the field.
        pw.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
        // The fields are host, port, database, user and password; the star matches any database.
        f.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(qEnvironmentVariable("TAVO_PG_PORT"), qEnvironmentVariable("TAVO_PG_LOGIN"), pw).toUtf8());
        f.close();
        // libpq ignores a password file that group or others can read, so the narrow permissions
        // are a condition for the login to work.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // No credentials entry is given. The password can therefore come only from the pgpass
        // file.
        const Settings st = Settings::parse(QStringLiteral("shipping.kind = odbc\nshipping.name = %1\nlogin = %2\npgpass = %3\n")
                                                .arg(qEnvironmentVariable("TAVO_PG_SHIPPING_DSN"), qEnvironmentVariable("TAVO_PG_LOGIN"), path),
                                            QStringLiteral("/"));
        // PGPASSFILE is an environment variable of the whole process. It is saved and put back so
        // that connections opened by later cases don't depend on a file that vanishes with the
        // temporary folder.
        const QByteArray before = qgetenv("PGPASSFILE");
        {
            // The inner block closes these connections before the environment is put back.
            DataSources ds(st, tst::container());
            QCOMPARE(ds.connection(QStringLiteral("shipping")).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        }
        if (before.isEmpty())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", before);
    }

    void readOnlyViewRefusesChanges()
    {
        auto sales = m_backend.open(QStringLiteral("sales"));
        // init() doesn't touch this table, and rows from an earlier run would upset the record
        // count below.
        tst::Backend::clear(*sales, {QStringLiteral("ZTLM150")});
        sales->exec(QStringLiteral("INSERT INTO \"ztlm150\" (\"d15_code\", \"d15_name\") VALUES (?, ?)"), {QStringLiteral("01"), QStringLiteral("홍길동")});
        auto v = view(QStringLiteral("담당자"), *sales);
        QCOMPARE(v->recordCount(), 1);
        QCOMPARE(v->value(u"D15_NAME").toText().trimmed(), QStringLiteral("홍길동"));
        // Refused at the call and not at the next send, so no blank record is left in the cursor;
        // the record count further down confirms it.
        QVERIFY_THROWS_EXCEPTION(EngineError, v->appendBlank());
        v->goTop();
        QVERIFY_THROWS_EXCEPTION(EngineError, v->deleteRecord());
        QCOMPARE(v->recordCount(), 1);
        QVERIFY(!v->isDeleted());
        // A local change of a read-only view is never sent.
        v->replace(u"D15_NAME", Value(QStringLiteral("바뀜")));
        // The changed value stays in the record only until here: the re-query has nothing to send
        // and reads the server's text over it.
        v->requery();
        QCOMPARE(v->value(u"D15_NAME").toText().trimmed(), QStringLiteral("홍길동"));
    }

    void destructorReportsWhatItCannotSend()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        // Declared outside the block because the cursor's destructor writes to it when the block
        // ends.
        QList<int> reported;
        {
            auto b = view(QStringLiteral("예정"), *m_b);
            b->setErrorReporter([&](const EngineError &e) { reported << e.number(); });
            b->replace(u"REMK", Value(QStringLiteral("B")));
            // Runs after B has read the row and before B is destroyed, so the conflict is met in
            // the destructor and nowhere earlier.
            m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("A"), id});
        }
        QCOMPARE(reported, QList<int>{int(ErrUpdateConflict)});
        QCOMPARE(serverText(QStringLiteral("REMK"), id), QStringLiteral("A"));
    }

    void dataSourcesFromSettings()
    {
        if (kPg) {
            const Settings st = Settings::parse(QStringLiteral("shipping.kind = odbc\nshipping.name = %1\nlogin = %2\ncredentials = %3\n")
                                                    .arg(qEnvironmentVariable("TAVO_PG_SHIPPING_DSN"), qEnvironmentVariable("TAVO_PG_LOGIN"),
                                                         qEnvironmentVariable("TAVO_PG_CREDENTIALS")),
                                                QStringLiteral("/"));
            DataSources ds(st, tst::container());
            // Compares addresses, not settings: several connection names of the container must
            // lead to the one connection of their role. With separate connections, views opened
            // under different names could not share a unit of work.
            QCOMPARE(&ds.namedConnection(QStringLiteral("chul")), &ds.connection(QStringLiteral("shipping")));
            QCOMPARE(&ds.namedConnection(QStringLiteral("tavo폐기출하_A")), &ds.connection(QStringLiteral("shipping")));
            serverSchedule(kDay1, 1);
            auto v = ds.openView(QStringLiteral("예정"), m_globals.resolver());
            QCOMPARE(v->recordCount(), 1);
        } else {
            QTemporaryDir dir;
            // The relative file name is resolved against the folder given to parse. The folder is
            // declared first, so it is removed only after the connections using the file have been
            // closed.
            const Settings st = Settings::parse(QStringLiteral("shipping.file = ship.sqlite\n"), dir.path());
            DataSources ds(st, tst::container());
            // The file starts without tables, so they have to be created before a view can be
            // opened on it.
            tst::schema().create(ds.connection(QStringLiteral("shipping")), QStringLiteral("shipping"));
            QCOMPARE(&ds.namedConnection(QStringLiteral("chul")), &ds.connection(QStringLiteral("shipping")));
            auto v = ds.openView(QStringLiteral("예정"), m_globals.resolver());
            v->appendBlank();
            v->replace(u"DATE", Value(QDate(2024, 3, 7)));
            v->requery();
            QCOMPARE(v->recordCount(), 1);
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("ship.sqlite"))));
        }
    }

    void deadServerGivesCleanError()
    {
        // Holds the separators of a connection string on purpose. The checks below also look for
        // the piece in front of the semicolon, because a string split at that character could show
        // just that piece.
        const QString secret = QStringLiteral("s3cr;et}pw{x");
        std::unique_ptr<Connection> c;
        if (kPg) {
            // A port on which nothing listens.
            const quint16 port = deadPort();
            const QString cs = QStringLiteral("DRIVER=%1;Servername=127.0.0.1;Port=%2;Database=tavo_shipping")
                                   .arg(qEnvironmentVariable("TAVO_PG_DRIVER"))
                                   .arg(port);
            try {
                // The connection string carries a password of its own besides the one passed
                // separately. Neither may appear in the error.
                Connection::openOdbc(cs + QStringLiteral(";PWD={inline}"), QStringLiteral("tavo"), Secret(secret));
                QFAIL("connected to a dead server");
            } catch (const EngineError &e) {
                QCOMPARE(e.number(), int(ErrConnectivity));
                // All three texts an error offers are checked, since any of them may end up in a
                // log or a message box.
                for (const QString &t : {e.message(), e.statement(), QString::fromStdString(e.what())}) {
                    QVERIFY2(!t.contains(secret), qPrintable(t));
                    QVERIFY2(!t.contains(QLatin1String("s3cr")), qPrintable(t));
                    QVERIFY2(!t.contains(QLatin1String("inline")), qPrintable(t));
                }
            }
        } else {
            DataSourceSettings d;
            d.name = QStringLiteral("tavo출하_A");
            // SQLite creates a missing file but not a missing folder, so the open has to fail.
            d.file = QStringLiteral("/nonexistent-folder/shipping.sqlite");
            QVERIFY_THROWS_EXCEPTION(EngineError, Connection::open(d, {}, {}));
        }
    }

    // Every way the pointer leaves a changed row sends the change, once: a
    // second send would find another station's later value and be refused.
    void pointerMoveSendsTheChangeOnce_data()
    {
        QTest::addColumn<QString>("move");
        // The names serve both as row titles and as the values the case branches on. One that
        // matches no branch falls to the plain send at the end.
        for (const char *m : {"skip", "goTop after filter", "skip after filter", "goBottom", "go", "order then skip",
                              "seek", "seek missing", "locate", "locate missing", "scan", "appendBlank", "requery", "send"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    // Each branch leaves a changed row in its own way, after which the change must be on the
    // server. Then another station overwrites the row, and further moves, a send and a close must
    // leave that text alone. The cursor works on the second connection so that the first can play
    // the other station.
    void pointerMoveSendsTheChangeOnce()
    {
        QFETCH(QString, move);
        const qint64 id1 = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        serverSchedule(kDay1, 2);
        serverSchedule(kDay1, 3);
        auto v = view(QStringLiteral("예정"), *m_b);
        QCOMPARE(v->currentId(), id1);
        v->replace(u"REMK", Value(QStringLiteral("바꿈")));
        v->replace(u"YE", Value(7.5));
        const int fCode = v->requireField(u"CODE");
        // Builds a predicate for one code. Both captures are by value because the cursor keeps the
        // filter long after this call has returned.
        auto codeIs = [fCode](int c) { return [fCode, c](const Record &r) { return int(r.value(fCode).toNumber()) == c; }; };
        if (move == QLatin1String("skip")) {
            v->skip(1);
        } else if (move == QLatin1String("goTop after filter")) {
            // Filtering for code 2 hides the changed row while the pointer still stands on it.
            // Hidden or not, it must be sent when the pointer goes.
            v->setFilter(codeIs(2));
            v->goTop();
        } else if (move == QLatin1String("skip after filter")) {
            v->setFilter(codeIs(3)); // the changed row is hidden under the pointer
            v->skip(1);
        } else if (move == QLatin1String("goBottom")) {
            v->goBottom();
        } else if (move == QLatin1String("go")) {
            v->go(3);
        } else if (move == QLatin1String("order then skip")) {
            // Sorting by the negated code gives 3, 2, 1. The changed row becomes the last one,
            // which is why the move away from it goes backwards.
            v->setOrder([fCode](const Record &r) { return Value(-r.value(fCode).toNumber()); });
            QCOMPARE(v->currentId(), id1); // the order keeps the pointer on its row
            QVERIFY(v->hasPendingChanges());
            v->skip(-1);
        } else if (move == QLatin1String("seek") || move == QLatin1String("seek missing")) {
            // A seek needs an order to search in. Code 2 is found; 42 is not, but the failed
            // search has also moved the pointer off the row, so the change must go out in both
            // cases.
            v->setOrder([fCode](const Record &r) { return r.value(fCode); });
            QCOMPARE(v->seek(Value(move == QLatin1String("seek") ? 2.0 : 42.0)), move == QLatin1String("seek"));
        } else if (move == QLatin1String("locate")) {
            QVERIFY(v->locate(codeIs(3)));
        } else if (move == QLatin1String("locate missing")) {
            // A failed locate runs through all rows and ends past them, which counts as leaving
            // the changed row.
            QVERIFY(!v->locate(codeIs(42)));
        } else if (move == QLatin1String("scan")) {
            int seen = 0;
            v->scan([&](Cursor &) { ++seen; });
            QCOMPARE(seen, 3);
        } else if (move == QLatin1String("appendBlank")) {
            // Appending moves the pointer to the new row. The revert takes that row away again, so
            // the final count of three holds for this path too.
            v->appendBlank();
            v->revert();
        } else if (move == QLatin1String("requery")) {
            v->requery();
        } else {
            v->send();
        }
        QVERIFY(!v->hasPendingChanges());
        QCOMPARE(serverText(QStringLiteral("REMK"), id1), padded(QStringLiteral("바꿈"), 50));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id1}).toDouble(), 7.5);
        // Both changed columns get values the cursor doesn't know. A second send of the old change
        // would either be refused, and throw, or overwrite this text; the lines below rule out
        // both.
        m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ?, \"ye\" = 1 WHERE \"id\" = ?"), {QStringLiteral("남의 것"), id1});
        v->clearFilter();
        v->clearOrder();
        v->scan([](Cursor &) {});
        v->send();
        v->close();
        QCOMPARE(serverText(QStringLiteral("REMK"), id1), QStringLiteral("남의 것"));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 3);
    }

    // Plays through the orders in which append, change, delete and recall can follow each other
    // before the row is sent. What counts is the state at the moment the row goes out, not the
    // history of the calls.
    void appendedAndDeletedRowsBeforeTheySend()
    {
        const qint64 id1 = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        auto v = view(QStringLiteral("예정"), *m_a);
        // Appended and deleted before it was sent: never reaches the server.
        v->appendBlank();
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        v->replace(u"CODE", Value(5));
        v->deleteRecord();
        v->goTop();
        v->requery();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 1);
        // Appended, changed twice: one insert with the last values.
        v->appendBlank();
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        v->replace(u"CODE", Value(6));
        v->replace(u"REMK", Value(QStringLiteral("처음")));
        v->replace(u"REMK", Value(QStringLiteral("나중")));
        v->replace(u"CODE", Value(7));
        v->goTop();
        // The old row and one new one. Sending at each replace would have left a row with code 6
        // or a REMK that was set first.
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 2);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"remk\" FROM \"yejung\" WHERE \"code\" = 7")).toString(), padded(QStringLiteral("나중"), 50));
        // A row deleted while its change is pending: the delete goes, the change does not matter.
        QCOMPARE(v->currentId(), id1);
        v->replace(u"REMK", Value(QStringLiteral("지울 것")));
        v->deleteRecord();
        v->recall(); // recalled before the pointer left: the change goes
        v->skip(1);
        QCOMPARE(serverText(QStringLiteral("REMK"), id1), padded(QStringLiteral("지울 것"), 50));
        v->goTop();
        v->replace(u"REMK", Value(QStringLiteral("또")));
        v->deleteRecord();
        v->requery();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"id\" = ?"), {id1}).toInt(), 0);
        // What remains is the row appended with code 7; the next steps use it.
        QCOMPARE(v->recordCount(), 1);
        // Deleted on the server, then recalled: inserted again, once.
        v->goTop();
        v->deleteRecord();
        v->send();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 0);
        // The deleted row is still in the cursor, as no re-query or pack has removed it. Since the
        // server no longer has it, the recall has to lead to an insert and not to an update by the
        // old id.
        v->recall();
        v->send();
        v->send();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"code\" = 7")).toInt(), 1);
    }

    // The two values that fit both take seven characters with their two decimals, the minus sign
    // included: 9999.99 and -999.99. The others need more.
    void numberOverflowIsAnErrorNeverACutValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::newRow("widest") << 9999.99 << true;
        QTest::newRow("negative") << -999.99 << true;
        QTest::newRow("eight digits") << 12345678.0 << false;
        QTest::newRow("huge") << 1e12 << false;
        QTest::newRow("huge negative") << -1e9 << false;
    }
    void numberOverflowIsAnErrorNeverACutValue()
    {
        QFETCH(double, value);
        QFETCH(bool, fits);
        const qint64 id = serverSchedule(kDay1, 1);
        auto v = view(QStringLiteral("예정"), *m_a);
        if (!fits) {
            try {
                // The number is refused when it is assigned, before it can reach the server. The
                // record keeps its 10.0 and isn't marked as changed, so the send that follows has
                // nothing to do.
                v->replace(u"YE", Value(value));
                QFAIL("an overflowing number was taken");
            } catch (const EngineError &e) {
                QCOMPARE(e.number(), int(ErrDataType));
            }
            QCOMPARE(v->value(u"YE").toNumber(), 10.0);
            QVERIFY(!v->hasPendingChanges());
            v->send();
            QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), 10.0);
            return;
        }
        v->replace(u"YE", Value(value));
        v->send();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), value);
    }

    // A text the server holds wider than the column (another program wrote
    // it) reads cut, but is never written back cut unless it was changed.
    void widerServerTextIsNotCutBack()
    {
        // Thirty-four syllables and three blanks make 71 bytes, where the column has 50. The
        // trailing blanks are part of the test: they must survive on the server as well.
        const QString wide = QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바") + QStringLiteral("   ");
        const qint64 id = serverSchedule(kDay1, 1, wide);
        auto v = view(QStringLiteral("예정"), *m_a);
        QCOMPARE(cp949::width(v->value(u"REMK").toText()), 50);
        // Only this column belongs to the update. If the whole record were written, the cut REMK
        // would replace the long text on the server.
        v->replace(u"JAGUP", Value(QStringLiteral("다른 열")));
        v->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), wide);
        // Changing it is no false conflict; a Hangul text at the byte limit lands whole.
        const QString full = QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자차카"); // 50 bytes
        // The cursor shows 50 bytes, but the server holds 71. The update's check must therefore
        // compare with the text the server gave and not with the cut one on display.
        v->replace(u"REMK", Value(full));
        v->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), full);
        // One byte over: cut at a whole character and padded, never half a character.
        v->replace(u"REMK", Value(QStringLiteral("a") + full));
        v->send();
        // One letter and 24 syllables make 49 bytes. The next syllable would need bytes 50 and 51,
        // so it is left out whole and a blank fills the last byte.
        QCOMPARE(serverText(QStringLiteral("REMK"), id), QStringLiteral("a") + full.left(24) + QLatin1Char(' '));
    }

    // Two cursors on the same view and the same connection still keep separate rows, pending
    // changes and check values. Sharing a connection doesn't let one see the other's edits.
    void twoCursorsOfOneViewOnOneConnection()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        auto a = view(QStringLiteral("예정"), *m_a);
        auto b = view(QStringLiteral("예정"), *m_a);
        a->replace(u"REMK", Value(QStringLiteral("A")));
        b->replace(u"JAGUP", Value(QStringLiteral("B")));
        a->send();
        b->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), id).trimmed(), QStringLiteral("A"));
        QCOMPARE(serverText(QStringLiteral("JAGUP"), id).trimmed(), QStringLiteral("B"));
        // Same column: the cursor that read the older value is refused.
        b->replace(u"REMK", Value(QStringLiteral("B")));
        // B read REMK before A changed it, and B's own send of JAGUP did not renew that value. The
        // check is thus made against the old text and refuses.
        QVERIFY_THROWS_EXCEPTION(EngineError, b->send());
        QCOMPARE(b->value(u"REMK").toText().trimmed(), QStringLiteral("A"));
        QCOMPARE(serverText(QStringLiteral("REMK"), id).trimmed(), QStringLiteral("A"));
        // An append of one is seen by the other after its re-query, once.
        a->appendBlank();
        a->replace(u"DATE", Value(QDate(2024, 3, 7)));
        a->replace(u"CODE", Value(2));
        a->send();
        b->requery();
        QCOMPARE(b->recordCount(), 2);
        a->close();
        b->close();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 2);
    }

    // A view added twice to one unit of work is still sent once.
    void unitOfWorkSendsAViewAddedTwiceOnce()
    {
        auto s = view(QStringLiteral("송장"), *m_a);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"LUBE", Value(12.5));
        UnitOfWork w(*m_a);
        w.add(*s);
        w.add(*s);
        w.commit();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
        QVERIFY(!s->hasPendingChanges());
    }

    // A unit of work that fails half-way leaves server and views as before;
    // the retry books the load once.
    void unitOfWorkRetryAfterFailureBooksOnce()
    {
        const qint64 sid = serverSchedule(kDay1, 3, QStringLiteral("원래"));
        serverSchedule(kDay1, 4);
        auto y = view(QStringLiteral("예정"), *m_a);
        auto s = view(QStringLiteral("송장"), *m_a);
        y->replace(u"REMK", Value(QStringLiteral("출하 중")));
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"CODE", Value(3));
        s->replace(u"LUBE", Value(12.5));
        const QString book = QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ? WHERE \"id\" = ?");
        {
            // The failing statement is placed last, so the slip, the booking and the schedule's
            // own change have all been carried out on the server before the rollback. Each of the
            // three is then checked separately.
            UnitOfWork w(*m_a);
            w.add(*s);
            w.exec(book, {12.5, sid});
            w.add(*y);
            // Another schedule's number taken: the unique index refuses it.
            w.exec(QStringLiteral("UPDATE \"yejung\" SET \"code\" = 4 WHERE \"id\" = ?"), {sid});
            QVERIFY_THROWS_EXCEPTION(EngineError, w.commit());
        }
        QVERIFY(!m_a->inTransaction());
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 0.0);
        QCOMPARE(serverText(QStringLiteral("REMK"), sid), QStringLiteral("원래"));
        QVERIFY(s->hasPendingChanges());
        QVERIFY(y->hasPendingChanges());
        // The insert had given the slip an id, but the rollback took the row away. Were the id
        // kept, the retry would try to update a row that doesn't exist.
        QCOMPARE(s->currentId(), qint64(0));
        {
            // The retry is a new unit with the same steps. The booking adds to "ch", so a first
            // attempt that had stayed on the server would show here as 25 and not as 12.5.
            UnitOfWork w(*m_a);
            w.add(*s);
            w.exec(book, {12.5, sid});
            w.add(*y);
            w.commit();
        }
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 12.5);
        QCOMPARE(serverText(QStringLiteral("REMK"), sid), padded(QStringLiteral("출하 중"), 50));
        QVERIFY(!s->hasPendingChanges());
        QVERIFY(!y->hasPendingChanges());
        s->close();
        y->close();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
    }

    // Without a reporter the destructor's failure still reaches the log.
    void destructorWithoutReporterLogsWhatItCannotSend()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        // Has to stand before the code that logs. The test fails if no warning matches, so this
        // line is the check itself: the warning must name the view and state the conflict.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("예정.*다른 곳에서 먼저 바꾼 자료")));
        {
            auto b = view(QStringLiteral("예정"), *m_b);
            b->replace(u"REMK", Value(QStringLiteral("B")));
            m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("A"), id});
        }
        QCOMPARE(serverText(QStringLiteral("REMK"), id), QStringLiteral("A"));
    }

    // A send that fails on the server keeps the row pending; the re-query
    // that met it keeps the rows as they were.
    void failedSendAtRequeryKeepsEverything()
    {
        const qint64 id1 = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        serverSchedule(kDay1, 2);
        auto v = view(QStringLiteral("예정"), *m_a);
        v->replace(u"REMK", Value(QStringLiteral("남김")));
        v->replace(u"CODE", Value(2)); // taken: the unique index refuses it
        QVERIFY_THROWS_EXCEPTION(EngineError, v->requery());
        // The second attempt, by another route, fails the same way. The change was still pending
        // after the first, and the pointer again stays on the row.
        QVERIFY_THROWS_EXCEPTION(EngineError, v->skip(1));
        QCOMPARE(v->currentId(), id1);
        QVERIFY(v->hasPendingChanges());
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("남김"), 50));
        QVERIFY(!m_a->inTransaction());
        // Code 3 is free, so correcting the one field is enough; the REMK entered before goes out
        // together with it.
        v->replace(u"CODE", Value(3));
        v->requery();
        QCOMPARE(serverText(QStringLiteral("REMK"), id1), padded(QStringLiteral("남김"), 50));
        QCOMPARE(v->recordCount(), 2);
    }

    // A re-query whose send was refused and whose query then fails reports
    // both: the refused change is not on the server.
    void conflictAtFailedRequeryIsStillReported()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        auto b = view(QStringLiteral("예정"), *m_b);
        b->replace(u"REMK", Value(QStringLiteral("B")));
        m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("A"), id});
        // Cleared after the view was opened. The re-query thus gets two errors: the refused send,
        // and then the resolver's missing variable.
        m_globals.values.clear(); // the view's parameter is gone
        try {
            b->requery();
            QFAIL("the re-query worked without its parameter");
        } catch (const EngineError &e) {
            // The conflict must be in the message. If only the later error were shown, the user
            // would not learn that the change was lost.
            QVERIFY2(e.message().contains(QStringLiteral("다른 곳에서 먼저 바꾼 자료")), qPrintable(e.message()));
        }
        QCOMPARE(serverText(QStringLiteral("REMK"), id), QStringLiteral("A"));
    }

private:
    // After a unit of work that failed with its connection lost: nothing
    // reached the server, the view kept its change, and the next unit of
    // work (which opens the connection again by itself) books it once.
    void nothingBookedThenRetryBooksOnce(Connection &victim, ViewCursor &s, const QString &book, qint64 sid)
    {
        QVERIFY(!victim.inTransaction());
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 0.0);
        QVERIFY(s.hasPendingChanges());
        {
            UnitOfWork w(victim);
            w.add(s);
            w.exec(book, {12.5, sid});
            w.commit();
        }
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 12.5);
    }

private Q_SLOTS:
    // A connection lost inside a unit of work: nothing of it stays on the
    // server, the views keep their rows, and the retry (after the server is
    // found again) books once.
    void lostConnectionInUnitOfWorkIsNotReplayed()
    {
        if (!kPg)
            QSKIP("a server connection can only be lost on PostgreSQL");
        const qint64 sid = serverSchedule(kDay1, 3);
        // A connection of its own is sacrificed, which keeps the shared ones alive for the
        // following cases.
        auto victim = m_backend.open();
        auto s = view(QStringLiteral("송장"), *victim);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"CODE", Value(3));
        s->replace(u"LUBE", Value(12.5));
        const QString book = QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ? WHERE \"id\" = ?");
        {
            UnitOfWork w(*victim);
            w.add(*s);
            w.exec(book, {12.5, sid});
            // The session ends itself in the middle of the transaction, and the server rolls back
            // what came before. The commit must report this and must not reconnect and run the
            // steps again on its own.
            w.exec(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
            QVERIFY_THROWS_EXCEPTION(EngineError, w.commit());
        }
        nothingBookedThenRetryBooksOnce(*victim, *s, book, sid);
        // The helper's checks return only from the helper; without this the case would go on after
        // a failure.
        if (QTest::currentTestFailed())
            return;
        // The slip was sent by the retry. Closing the view must not send it once more.
        s->close();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
    }

    // The same when the connection is lost at the commit itself (a deferred
    // trigger ends the session while the commit runs its checks).
    void connectionLostAtCommitIsNotReplayed()
    {
        if (!kPg)
            QSKIP("a server connection can only be lost on PostgreSQL");
        // The second argument of current_setting makes an unknown setting NULL instead of an
        // error, so the trigger does nothing in sessions that haven't asked for it.
        m_a->exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_kill_at_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                 "IF current_setting('tavo.kill_at_commit', true) = '1' THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
                                 "RETURN NULL; END $$"));
        m_a->exec(QStringLiteral("CREATE CONSTRAINT TRIGGER tst_kill AFTER INSERT ON \"songjang\" DEFERRABLE INITIALLY DEFERRED "
                                 "FOR EACH ROW EXECUTE FUNCTION tst_kill_at_commit()"));
        // Removes trigger and function in a destructor, because a failed check leaves the case
        // early. It is declared before the connection and the view, so they are gone first and no
        // open transaction of theirs holds the table when the trigger is dropped.
        struct Drop {
            Connection &c;
            ~Drop()
            {
                c.exec(QStringLiteral("DROP TRIGGER IF EXISTS tst_kill ON \"songjang\""));
                c.exec(QStringLiteral("DROP FUNCTION IF EXISTS tst_kill_at_commit()"));
            }
        } drop{*m_a};
        const qint64 sid = serverSchedule(kDay1, 3);
        auto victim = m_backend.open();
        auto s = view(QStringLiteral("송장"), *victim);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"LUBE", Value(12.5));
        const QString book = QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ? WHERE \"id\" = ?");
        {
            UnitOfWork w(*victim);
            // The last argument limits the setting to the current transaction. The retry runs in a
            // new one, where the trigger finds nothing set and lets the commit pass.
            w.exec(QStringLiteral("SELECT set_config('tavo.kill_at_commit', '1', true)"));
            w.add(*s);
            w.exec(book, {12.5, sid});
            QVERIFY_THROWS_EXCEPTION(EngineError, w.commit());
        }
        nothingBookedThenRetryBooksOnce(*victim, *s, book, sid);
        if (QTest::currentTestFailed())
            return;
    }

    // An appended row sent outside a unit of work is inserted in a
    // transaction of its own: the insert and its id come back before the
    // row is committed, so what ends the commit (here a deferred check;
    // in the field a reply lost with the connection) leaves no row behind
    // that the retry would insert a second time.
    void appendOutsideAUnitOfWorkCommitsOnItsOwn()
    {
        if (!kPg)
            QSKIP("needs a check deferred to the commit");
        // The pattern ends in a wildcard because the view pads REMK with blanks before it is sent.
        m_a->exec(QStringLiteral("CREATE OR REPLACE FUNCTION tst_refuse_at_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                 "IF NEW.\"remk\" LIKE 'refused%' THEN RAISE EXCEPTION 'refused at commit'; END IF; RETURN NULL; END $$"));
        m_a->exec(QStringLiteral("CREATE CONSTRAINT TRIGGER tst_refuse AFTER INSERT ON \"songjang\" DEFERRABLE INITIALLY DEFERRED "
                                 "FOR EACH ROW EXECUTE FUNCTION tst_refuse_at_commit()"));
        struct Drop {
            Connection &c;
            ~Drop()
            {
                c.exec(QStringLiteral("DROP TRIGGER IF EXISTS tst_refuse ON \"songjang\""));
                c.exec(QStringLiteral("DROP FUNCTION IF EXISTS tst_refuse_at_commit()"));
            }
        } drop{*m_a};
        auto s = view(QStringLiteral("송장"), *m_b);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"REMK", Value(QStringLiteral("refused")));
        try {
            s->send();
            QFAIL("sent");
        } catch (const EngineError &e) {
            // In autocommit the insert itself would have failed.
            QCOMPARE(e.statement(), QStringLiteral("COMMIT"));
        }
        QVERIFY(!m_b->inTransaction());
        QVERIFY(s->hasPendingChanges());
        // The id that came back with the insert must not be kept, since the row was never
        // committed. Otherwise the next send would be an update that finds nothing.
        QCOMPARE(s->currentId(), qint64(0));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 0);
        s->replace(u"REMK", Value(QStringLiteral("kept")));
        s->send();
        // The second send has nothing left to do; the single row below confirms that the first one
        // settled it.
        s->send();
        QVERIFY(s->currentId() > 0);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
    }

    // Pack moves the pointer to the top: a change of the row it stood on is
    // sent then, as on every other move, and the ids stay with their rows.
    void packSendsTheCurrentRowAndKeepsIds()
    {
        const qint64 id1 = serverSchedule(kDay1, 1);
        const qint64 id2 = serverSchedule(kDay1, 2);
        const qint64 id3 = serverSchedule(kDay1, 3, QStringLiteral("원래"));
        auto v = view(QStringLiteral("예정"), *m_a);
        v->deleteRecord();     // row 1: its delete goes at the pack
        v->go(2);              // leaving row 1 sends the delete already
        v->appendBlank();      // never sent
        v->replace(u"DATE", Value(QDate(2024, 3, 7)));
        v->replace(u"CODE", Value(9));
        v->deleteRecord();
        // Leaves the appended and deleted row, which has no counterpart on the server, so nothing
        // is sent for it.
        v->go(3);
        v->replace(u"REMK", Value(QStringLiteral("팩 전")));
        v->pack();
        QVERIFY(!v->hasPendingChanges());
        QCOMPARE(serverText(QStringLiteral("REMK"), id3), padded(QStringLiteral("팩 전"), 50));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\"")).toInt(), 2);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"yejung\" WHERE \"id\" = ?"), {id1}).toInt(), 0);
        QCOMPARE(v->recordCount(), 2);
        // Packing closes the gap of row 1, and the rows move up. Their ids must move with them:
        // row index 0 is now the second schedule and index 1 the third.
        QCOMPARE(v->rowId(0), id2);
        QCOMPARE(v->rowId(1), id3);
        v->go(2);
        v->replace(u"REMK", Value(QStringLiteral("팩 후")));
        v->goTop();
        // The proof that matters for the data: with ids left at their old positions this update
        // would have gone to another schedule.
        QCOMPARE(serverText(QStringLiteral("REMK"), id3), padded(QStringLiteral("팩 후"), 50));
    }

    // A connection lost while the station was idle: the unit of work that
    // finds it fails, the next one opens the connection again.
    void unitOfWorkAfterAnIdleLossReconnects()
    {
        if (!kPg)
            QSKIP("a server connection can only be lost on PostgreSQL");
        const qint64 sid = serverSchedule(kDay1, 3);
        auto victim = m_backend.open();
        auto s = view(QStringLiteral("송장"), *victim);
        s->appendBlank();
        s->replace(u"DATE", Value(QDate(2024, 3, 7)));
        s->replace(u"LUBE", Value(12.5));
        const int pid = victim->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        // The session is ended from outside while the victim is idle, so the victim notices only
        // when it next talks to the server.
        m_a->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        const QString book = QStringLiteral("UPDATE \"yejung\" SET \"ch\" = \"ch\" + ? WHERE \"id\" = ?");
        // The same unit is run twice, with a new UnitOfWork each time. The first run finds the
        // dead connection and fails without a replay; the second reconnects and books, so the load
        // is 12.5 and not 25.
        auto attempt = [&] {
            UnitOfWork w(*victim);
            w.add(*s);
            w.exec(book, {12.5, sid});
            w.commit();
        };
        QVERIFY_THROWS_EXCEPTION(EngineError, attempt());
        QVERIFY(s->hasPendingChanges());
        attempt();
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"songjang\"")).toInt(), 1);
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ch\" FROM \"yejung\" WHERE \"id\" = ?"), {sid}).toDouble(), 12.5);
    }

    // A reporter that throws (a message box while the station is ending)
    // never leaves the destructor: that would end the program.
    void throwingReporterDoesNotLeaveTheDestructor()
    {
        const qint64 id = serverSchedule(kDay1, 1, QStringLiteral("원래"));
        bool reported = false;
        // The warning is expected in spite of the reporter: when the reporter itself throws, the
        // conflict must still leave a trace in the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("예정.*다른 곳에서 먼저 바꾼 자료")));
        {
            auto b = view(QStringLiteral("예정"), *m_b);
            b->setErrorReporter([&](const EngineError &) {
                reported = true;
                // An int and not an exception class, so catching EngineError or std::exception in
                // the destructor would not be enough.
                throw 42;
            });
            b->replace(u"REMK", Value(QStringLiteral("B")));
            m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"remk\" = ? WHERE \"id\" = ?"), {QStringLiteral("A"), id});
        }
        QVERIFY(reported);
        QCOMPARE(serverText(QStringLiteral("REMK"), id), QStringLiteral("A"));
    }

    // A text another program stored with characters CP949 cannot hold does
    // not keep the work day's view from opening; it shows '?' for them and
    // stays on the server as it is unless it is changed.
    void textOutsideCp949FromTheServer()
    {
        // One Thai letter and one emoji. The emoji takes two UTF-16 units but is one character, so
        // it must show as a single question mark.
        const QString foreign = QStringLiteral("현장 ก \U0001F600 끝");
        const qint64 id = serverSchedule(kDay1, 1, foreign);
        serverSchedule(kDay1, 2);
        auto v = view(QStringLiteral("예정"), *m_a);
        QCOMPARE(v->recordCount(), 2);
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("현장 ? ? 끝"), 50));
        // The row is sent without REMK. Had the displayed text gone with it, the question marks
        // would have replaced the original characters for good.
        v->replace(u"JAGUP", Value(QStringLiteral("다른 열")));
        v->skip(1);
        QCOMPARE(serverText(QStringLiteral("REMK"), id), foreign);
        QCOMPARE(serverText(QStringLiteral("JAGUP"), id), padded(QStringLiteral("다른 열"), 50));
        v->goTop();
        v->replace(u"REMK", Value(QStringLiteral("고침")));
        v->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(QStringLiteral("고침"), 50));
    }

    // NULLs another program left: read as the empty value, changed by the
    // optimistic check "IS NULL", left NULL when the column is not changed.
    void nullsFromTheServer()
    {
        if (!kPg)
            QSKIP("the SQLite test schema cannot hold NULL");
        const QStringList cols{QStringLiteral("remk"), QStringLiteral("ye"), QStringLiteral("jagup")};
        // Puts the table's rules back even if a check fails. The rows are deleted first, because
        // NOT NULL can't be set on a column that still holds a NULL. The cursor is declared later
        // and so is destroyed earlier.
        struct Restore {
            Connection &c;
            QStringList cols;
            ~Restore()
            {
                c.exec(QStringLiteral("DELETE FROM \"yejung\""));
                for (const QString &col : cols)
                    c.exec(QStringLiteral("ALTER TABLE \"yejung\" ALTER COLUMN \"%1\" SET NOT NULL").arg(col));
            }
        } restore{*m_a, cols};
        for (const QString &col : cols)
            m_a->exec(QStringLiteral("ALTER TABLE \"yejung\" ALTER COLUMN \"%1\" DROP NOT NULL").arg(col));
        m_a->exec(QStringLiteral("INSERT INTO \"yejung\" (\"date\", \"code\", \"remk\", \"ye\", \"jagup\") VALUES (?, 1, NULL, NULL, NULL)"), {kDay1});
        const qint64 id = m_a->scalar(QStringLiteral("SELECT MAX(\"id\") FROM \"yejung\"")).toLongLong();
        // A row with NULLs travels in another form: its texts still whole.
        const QString odd = QStringLiteral("say \"hi\" \\ a\x1f" "b \u00e9");
        m_a->exec(QStringLiteral("INSERT INTO \"yejung\" (\"date\", \"code\", \"remk\", \"ye\", \"jagup\") VALUES (?, 2, ?, NULL, 'J')"), {kDay1, odd});
        auto v = view(QStringLiteral("예정"), *m_a);
        QCOMPARE(v->recordCount(), 2);
        v->skip(1);
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("say \"hi\" \\ a\x1f" "b ?"), 50));
        QCOMPARE(v->value(u"JAGUP").toText().trimmed(), QStringLiteral("J"));
        QCOMPARE(v->value(u"YE").toNumber(), 0.0);
        v->goTop();
        // A NULL text reads as a full column of blanks, just like an empty one. Only the value
        // kept for the check remembers the difference.
        QCOMPARE(v->value(u"REMK").toText(), QString(50, QLatin1Char(' ')));
        QCOMPARE(v->value(u"YE").toNumber(), 0.0);
        // Both columns were NULL when read. A comparison with = would never be true for them, so
        // without a separate test for NULL this send would be refused.
        v->replace(u"REMK", Value(QStringLiteral("채움")));
        v->replace(u"YE", Value(3.5));
        v->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), id), padded(QStringLiteral("채움"), 50));
        QCOMPARE(m_a->scalar(QStringLiteral("SELECT \"ye\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).toDouble(), 3.5);
        QVERIFY(m_a->scalar(QStringLiteral("SELECT \"jagup\" FROM \"yejung\" WHERE \"id\" = ?"), {id}).isNull());
        // Another station filled it meanwhile: the NULL read no longer holds.
        m_a->exec(QStringLiteral("UPDATE \"yejung\" SET \"jagup\" = 'A' WHERE \"id\" = ?"), {id});
        v->replace(u"JAGUP", Value(QStringLiteral("B")));
        QVERIFY_THROWS_EXCEPTION(EngineError, v->send());
        QCOMPARE(serverText(QStringLiteral("JAGUP"), id), QStringLiteral("A"));
    }

    // Rows come a block at a time and, on PostgreSQL, through a server cursor
    // a chunk at a time (254 slips a block, 8192 rows a chunk): every row
    // once and in order, at and across those sizes, and again at a re-query.
    void rowsAtFetchBoundaries_data()
    {
        QTest::addColumn<int>("rows");
        for (int n : {0, 1, 254, 255, 8192, 8193})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }

    void rowsAtFetchBoundaries()
    {
        QFETCH(int, rows);
        // Both forms number the rows from 1 and derive all values from that number. With a count
        // of 0 each must insert nothing; the recursive form needs its first WHERE for this, since
        // it would otherwise start with row 1.
        const QString insert = kPg
            ? QStringLiteral("INSERT INTO \"songjang\" (\"date\", \"code\", \"cno\", \"lube\", \"cono\") "
                             "SELECT ?, i % 99 + 1, i::text, (i % 400) / 4.0, i FROM generate_series(1, ?) i")
            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 WHERE ? > 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO \"songjang\" (\"date\", \"code\", \"cno\", \"lube\", \"cono\") "
                             "SELECT ?, i % 99 + 1, CAST(i AS TEXT), (i % 400) / 4.0, i FROM n");
        // Markers are filled in the order they stand in the text. The recursive form has its two
        // counts before the day, the other the day before the count.
        auto params = [](const QString &day, int n) { return kPg ? SqlParams{day, n} : SqlParams{n, n, day}; };
        m_a->exec(insert, params(kDay1, rows));
        // Three rows of the next day, which must not show up in any count.
        m_a->exec(insert, params(kDay2, 3));
        auto v = view(QStringLiteral("송장"), *m_a);
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(v->recordCount(), rows);
            const int cno = v->fieldIndex(u"CNO"), lube = v->fieldIndex(u"LUBE"), code = v->fieldIndex(u"CODE");
            // Reads by row index without moving the pointer. Code runs from 1 to 99, so i = 98
            // gives 99 and i = 99 gives 1. The quantities are quarters, for example 0.25 for i =
            // 1, which a double holds exactly, so comparing with != is sound.
            for (int r = 0; r < rows; ++r) {
                const int i = r + 1;
                if (v->valueAt(r, cno).toText().trimmed() != QString::number(i) || v->valueAt(r, lube).toNumber() != (i % 400) / 4.0
                    || v->valueAt(r, code).toNumber() != i % 99 + 1)
                    QFAIL(qPrintable(QStringLiteral("row %1 of %2 reads %3").arg(i).arg(rows).arg(v->valueAt(r, cno).toText())));
            }
            // The second pass checks the rows of this re-query: they must replace the first set
            // and not be added to it.
            v->requery();
        }
    }

    // Texts a packed row cannot carry as they are: the separator inside a
    // text, a text longer than the fetch buffer. Each reads whole, and an
    // update's check finds it; a re-query inside an open transaction reads
    // the same.
    void awkwardTextsReadWhole()
    {
        const QString sep = QStringLiteral("a\x1f" "b");
        const QString longText = QString(5000, QChar(0xAC00)); // 15,000 bytes of UTF-8
        const qint64 a = serverSchedule(kDay1, 1, sep);
        const qint64 b = serverSchedule(kDay1, 2, longText);
        serverSchedule(kDay1, 3, QStringLiteral("보통"));
        auto v = view(QStringLiteral("예정"), *m_a);
        QCOMPARE(v->recordCount(), 3);
        QCOMPARE(v->value(u"REMK").toText(), padded(sep, 50));
        // Another column of the row with the separator in its text. If that text had been split in
        // two, the values of other columns could have shifted.
        QCOMPARE(v->value(u"SAHO").toText().trimmed(), QStringLiteral("거래처1"));
        v->skip(1);
        // The cursor shows 25 of the 5000 syllables.
        QCOMPARE(v->value(u"REMK").toText(), padded(longText, 50));
        v->skip(1);
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("보통"), 50));
        v->goTop();
        v->replace(u"REMK", Value(QStringLiteral("고침 1")));
        v->skip(1);
        v->replace(u"REMK", Value(QStringLiteral("고침 2")));
        // The check behind this update compares with all 15,000 bytes the server sent. A text
        // shortened during the fetch would be reported as a conflict.
        v->send();
        QCOMPARE(serverText(QStringLiteral("REMK"), a), padded(QStringLiteral("고침 1"), 50));
        QCOMPARE(serverText(QStringLiteral("REMK"), b), padded(QStringLiteral("고침 2"), 50));
        // The re-query now runs inside a transaction it didn't start. It has to fetch its rows
        // without ending that transaction, so that the commit after it still has something to
        // commit.
        m_a->begin();
        v->requery();
        m_a->commit();
        QCOMPARE(v->recordCount(), 3);
        QCOMPARE(v->value(u"REMK").toText(), padded(QStringLiteral("고침 1"), 50));
    }

    // The counterpart without a unit of work: a plain re-query meets the lost connection while a
    // change is pending.
    void lostConnectionKeepsPendingAndRecovers()
    {
        if (!kPg)
            QSKIP("a server connection can only be lost on PostgreSQL");
        const qint64 id = serverSchedule(kDay1, 1);
        auto victim = m_backend.open();
        auto v = view(QStringLiteral("예정"), *victim);
        v->replace(u"REMK", Value(QStringLiteral("잃지 않음")));
        const int pid = victim->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        m_a->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        const QString pw = tst::pgPassword().reveal();
        try {
            v->requery();
            QFAIL("requery on a lost connection");
        } catch (const EngineError &e) {
            // Either number is accepted, as it depends on how the driver reports the loss. The
            // password must not appear in the error in any case.
            QVERIFY(e.number() == ErrConnectivity || e.number() == ErrConnectionInvalid);
            QVERIFY2(!e.message().contains(pw) && !e.statement().contains(pw), qPrintable(e.message()));
        }
        // The station goes on: the rows and the change are still there, and
        // the next statement opens the connection again by itself.
        QCOMPARE(v->recordCount(), 1);
        QVERIFY(v->hasPendingChanges());
        QVERIFY(!victim->isOpen());
        // The failed attempt left the change pending, so the same call now reconnects, sends it
        // and reads the rows again.
        v->requery();
        QVERIFY(victim->isOpen());
        QCOMPARE(serverText(QStringLiteral("REMK"), id).trimmed(), QStringLiteral("잃지 않음"));
    }
};

// Runs the cases with a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TstViews)
#include "tst_views.moc"
