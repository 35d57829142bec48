/*
 * Turns the current row of a cursor into a bound INSERT, driven by a static table of programs
 * whose columns are written in a small text notation. runInsert() looks up the program, picks the
 * connection by its sales flag, and has insertStatement() build the names, placeholders and
 * parameters in one pass, with insertValue() converting a column at a time. Conversion errors are
 * thrown as EngineError while the statement is still being built, before it reaches exec().
 * runInsert() catches them, reports them and returns false, whereas direct callers of
 * insertStatement() must handle them themselves.
 */
#include "common/server_insert.h"

#include "data/station.h"
#include "engine/connection.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/schema.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

#include <algorithm>
#include <cmath>

namespace st {

namespace {

// The 43 slip columns of both slip programs; hon and date differ.
QString slipColumns(const char16_t *hon, const char16_t *date)
{
    // %1 and %2 take a form suffix, parentheses included: u"(1.0)" makes the column HON(1.0), and
    // u"(day)" makes DATE(day). The finished text must still parse with parseInsertColumns().
    return QStringLiteral("법인코드, 공장코드, CODE(2.0), SCODE, SAHO, HCODE, HYUN, 매입코드, 매출코드, BCODE, BHAP, HON%1,"
                          " TIME, DATE%2, CNO, NAME, CONO(4.0), LUBE(5.2), YE(6.2), NUGE2(7.2), CHEK(1.0), NUGE1(4.0),"
                          " DANGA, MG, MOLTAL, MOLLUBE(4.2), BNO, HONHWA, GOL, SIMEN, PRT(1.0), M_BCODE, M_BHAP, CHEK_CONT,"
                          " F_CARNOL, S_GER, S_HYUN, S_TEL, H_TEL, FLY, SLAG, CHKMAN, ORDER_NO")
        .arg(QString::fromUtf16(hon), QString::fromUtf16(date));
}

InsertProgram program(const char16_t *name, const char *table, bool sales, const QList<InsertColumn> &cols)
{
    return {QString::fromUtf16(name), QString::fromLatin1(table), sales, cols};
}

QString formText(const InsertColumn &c)
{
    return QStringLiteral("%1.%2").arg(c.width).arg(c.decimals);
}

QString workDayOf(Station &s)
{
    const Global<Txt> &d = s.g().yydate;
    // Without a yydate that exists or is set the work day is an empty text, and WorkDay columns
    // then bind that.
    return d.exists() || d.isSet() ? d.get() : QString();
}

} // namespace

// Splits at commas, which works because no form contains one. For "BINCAR(6.2 text)" the
// parenthesis is at 6, so form becomes "6.2 text", its first word "6.2" gives width 6 and decimals
// 2, and the ending " text" selects NumberText.
QList<InsertColumn> parseInsertColumns(const QString &list)
{
    QList<InsertColumn> out;
    for (QString item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        item = item.trimmed();
        InsertColumn c;
        const qsizetype open = item.indexOf(QLatin1Char('('));
        // Without a parenthesis open is -1, and left(-1) returns the whole item, so a plain name
        // comes through and keeps the default form Text.
        c.name = item.left(open).trimmed();
        if (open >= 0) {
            const QString form = item.mid(open + 1, item.indexOf(QLatin1Char(')')) - open - 1);
            if (form == QLatin1String("date")) {
                c.form = InsertForm::Date;
            } else if (form == QLatin1String("date0")) {
                c.form = InsertForm::DateOrEmpty;
            } else if (form == QLatin1String("day")) {
                c.form = InsertForm::WorkDay;
            } else {
                // Whatever is not one of the three words above is read as a number. A new word
                // form needs its own branch before this one, or it would become a Number of width
                // 0.
                const QStringList wd = form.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('.'));
                c.form = form.endsWith(QLatin1String(" text")) ? InsertForm::NumberText : InsertForm::Number;
                c.width = wd.value(0).toInt();
                // value(1) is empty when there is no point, so a form like (12) gets 0 decimals.
                c.decimals = wd.value(1).toInt();
            }
        }
        out << c;
    }
    return out;
}

// The inverse of parseInsertColumns() for one column: a NumberText of width 6 and 2 decimals named
// BINCAR gives "BINCAR(6.2 text)". A new InsertForm has to be added in both places.
QString insertColumnText(const InsertColumn &c)
{
    switch (c.form) {
    case InsertForm::Text:
        return c.name;
    case InsertForm::Number:
        return QStringLiteral("%1(%2)").arg(c.name, formText(c));
    case InsertForm::NumberText:
        return QStringLiteral("%1(%2 text)").arg(c.name, formText(c));
    case InsertForm::Date:
        return c.name + QStringLiteral("(date)");
    case InsertForm::DateOrEmpty:
        return c.name + QStringLiteral("(date0)");
    case InsertForm::WorkDay:
        break;
    }
    return c.name + QStringLiteral("(day)");
}

const QList<InsertProgram> &insertPrograms()
{
    // Built once, on the first call, and not changed afterwards. insertProgram() hands out
    // references into this list and runInsert() keeps a pointer to an entry, so the list must stay
    // static.
    static const QList<InsertProgram> p = {
        program(u"SQL\\거래처", "ZTLM110", true,
                parseInsertColumns(QStringLiteral("D11_CODE, D11_CNAME, D11_TEL, D11_NAME, D11_CNO, D11_JMNO, D11_UPTAE, D11_JONG, D11_ADDR,"
                        " D11_POST, D11_CGUBUN, D11_SDATE(date0), D11_REMK, OLD(1.0), REMK, D11_FAX, D11_HP, Y11_CNAME,"
                        " Y11_NAME, Y11_JMNO, Y11_CNO, Y11_POST, Y11_ADDR, Y11_TEL, Y11_UPTAE, Y11_JONG, Y11_SURYU,"
                        " Y11_FAX, Y11_HP, D11_여신액(12.0)"))),
        program(u"SQL\\관수주문서", "K18A", true,
                parseInsertColumns(QStringLiteral("D18_ORDER, 법인코드, 공장코드, D11_CODE, D11_CNAME, D16_CODE, D16_CNAME, D14_CODE, D14_NAME,"
                        " D14_HONHWA, D18_GUBUN, D15_CODE, D15_NAME, D18_QTY(8.2), D18_PRI(4.0), D18_NAPDAY(date),"
                        " D18_FSTDAY(date), D18_CGEDAY(date), D18_TOTOUT(7.2), D18_TOTGUM(7.2), D18_NOTGUM(7.2),"
                        " ORDER_NO, 매입코드, 매출코드, 여신금액(10.0), 여신잔액(10.0), YE_DATE(date)"))),
        program(u"SQL\\민수주문서", "K17A", true,
                parseInsertColumns(QStringLiteral("DATE(date), D17_ORDER, 법인코드, 공장코드, D11_CODE, D11_CNAME, D16_CODE, D16_CNAME, D14_CODE,"
                        " D14_NAME, D14_HONHWA, D17_GUBUN, D15_CODE, D15_NAME, D17_CODE, D17_NAME, D17_GBPRI(6.0),"
                        " D17_HBPRI(6.0), D17_QTY(6.2), D17_PRIPER(5.1), D17_JOGUN, D17_PRI(6.0), D17_REMK,"
                        " CH_LUBE(10.2), D17_NO, ORDER_NO, 매입코드, 매출코드, 여신금액(12.0), 여신잔액(12.0),"
                        " YE_DATE(date)"))),
        program(u"SQL\\배합입력", "ZTLM140", true,
                parseInsertColumns(QStringLiteral("D14_CODE, D14_NAME, HONHWA, D14_MINSU0(6.0), D14_MINSU1(6.0), D14_MINSU2(6.0),"
                        " D14_MINSU3(6.0), D14_SANG0(6.0), D14_SANG1(6.0), D14_SANG2(6.0), D14_SANG3(6.0),"
                        " D14_IMGA0(6.0), D14_IMGA1(6.0), D14_IMGA2(6.0), D14_IMGA3(6.0), D14_IMSAN0(6.0),"
                        " D14_IMSAN1(6.0), D14_IMSAN2(6.0), D14_IMSAN3(6.0), D14_GOAN0(6.0), D14_GOAN1(6.0),"
                        " D14_GOAN2(6.0), D14_GOAN3(6.0), G1(6.3), G2(6.3), G3(6.3), G4(6.3), S1(6.3), S2(6.3),"
                        " C1(7.3), C2(7.3), C3(7.3), WATER1(4.0), WATER2(4.0), AD1(5.2), AD2(5.2), AD3(5.2),"
                        " AD4(5.2), D14_BUNNO(5.0)"))),
        program(u"SQL\\송장입력2", "SONGJANG", false, parseInsertColumns(slipColumns(u"(1.0)", u"(date)"))),
        program(u"SQL\\송장입력", "SONGJANG", false, parseInsertColumns(slipColumns(u"(2.0)", u"(day)"))),
        program(u"SQL\\예정입력", "YEJUNG", false,
                parseInsertColumns(QStringLiteral("법인코드, 공장코드, CODE(2.0), SCODE, SAHO, HCODE, HYUN, 매출코드, 매입코드, 여신금액(10.0),"
                        " 여신잔액(10.0), BCODE, BHAP, HON(1.0), YE(7.2), CH(7.2), JAN(7.2), NUGE(3.0), DANGA, MG,"
                        " HONHWA, SLMP(2.0), GNO, GOL, SNO, SIMEN, SC(3.0), SILC(3.0), B_CH(7.2), B_NUGE(3.0), F_TIME,"
                        " F_CH(7.2), F_NUGE(3.0), PRT(1.0), STA_TIME, SPC_TIME, JAGUP, REMK, DATE(date), F_CARNO,"
                        " S_GER, S_HYUN, S_TEL, H_TEL, FLY, SLAG, CHK(1.0), CHKMAN, ORDER_NO"))),
        program(u"SQL\\차량입력", "CAR", false, parseInsertColumns(QStringLiteral("CNO, NAME, BINCAR(6.2 text), CELLPHONE, REM"))),
        program(u"SQL\\현장입력", "ZTLM165", true,
                parseInsertColumns(QStringLiteral("D16_CODE, D16_CNAME, D15_CODE, D16_15NAME, D16_TIME(3.0), D16_KIRO(6.2), D16_ADDR, D16_POST,"
                        " D16_TELE, D16_POSI, D16_REMK, D16_G, D16_여신액(12.0)"))),
    };
    return p;
}

const InsertProgram &insertProgram(const QString &name)
{
    for (const InsertProgram &p : insertPrograms())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw eng::EngineError(eng::ErrFileNotFound, QStringLiteral("프로그램 %1 이(가) 없습니다").arg(name),
                           QStringLiteral("DO %1").arg(name));
}

QVariant insertValue(const InsertColumn &c, const eng::Cursor &row, const QString &workDay)
{
    // Decided before the field lookup, so the row need not have a field of this name, and if it
    // has one its value is ignored.
    if (c.form == InsertForm::WorkDay)
        return QVariant(workDay);
    const int f = row.fieldIndex(c.name);
    if (f < 0)
        throw eng::EngineError(eng::ErrFieldNotFound,
                               QStringLiteral("%1 에 %2 필드가 없습니다").arg(row.name(), c.name), c.name);
    const eng::Value v = row.value(f);
    switch (c.form) {
    case InsertForm::Text:
        // Text goes out as it is, padding included; a value of another type is first converted for
        // SQL and then written as a string.
        return v.isText() ? QVariant(v.toText()) : QVariant(eng::toSqlValue(v).toString());
    case InsertForm::Number:
    case InsertForm::NumberText: {
        const double n = v.toNumber();
        // Both number forms pass through the same formatted text, so they agree on rounding and
        // range. In a 6.2 column 12.346 becomes 12.35, while 1234.56 needs seven characters and is
        // refused.
        const eng::StrResult r = eng::strEx(n, c.width, c.decimals);
        // The second test also refuses NaN and infinities, whatever strEx() says of them.
        if (r.overflow || !std::isfinite(n))
            throw eng::EngineError(eng::ErrDataType,
                                   QStringLiteral("%1 의 값 %2 이(가) %3 자리에 들어가지 않습니다")
                                       .arg(c.name, eng::fixed(n, c.decimals), formText(c)),
                                   c.name);
        // Number reads the rounded text back, so the server gets the rounded value and not the
        // full double n.
        return c.form == InsertForm::Number ? QVariant(eng::VAL(r.text)) : QVariant(r.text);
    }
    case InsertForm::Date:
    case InsertForm::DateOrEmpty: {
        // Values that are neither date nor text are parsed as an empty text. Text that yields no
        // valid date is not an error: it is sent as the empty date of the column's form.
        const QDate d = v.isDate() ? v.toDate() : eng::parseDateText(v.isText() ? v.toText() : QString());
        if (!d.isValid())
            return QVariant(c.form == InsertForm::Date ? eng::kEmptyDateText : QString());
        return QVariant(eng::dateText(d));
    }
    case InsertForm::WorkDay:
        break;
    }
    return QVariant(workDay);
}

eng::ServerStatement insertStatement(const InsertProgram &p, const eng::Cursor &row, const QString &workDay)
{
    return insertStatement(p, row, workDay, {});
}

// Names, marks and parameters grow together in the order of p.columns. The placeholders are
// positional, so a change that adds to one list must keep the others in step.
eng::ServerStatement insertStatement(const InsertProgram &p, const eng::Cursor &row, const QString &workDay,
                                     const QList<ComputedColumn> &computed)
{
    QStringList names, marks;
    eng::SqlParams params;
    for (const InsertColumn &c : p.columns) {
        names << eng::sqlName(c.name);
        // The first entry with a matching name wins. An entry whose name is not in the program's
        // list is never looked at and raises no error.
        const auto it = std::find_if(computed.begin(), computed.end(), [&](const ComputedColumn &k) {
            return k.column.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (it != computed.end()) {
            marks << QStringLiteral("(%1)").arg(it->sql);
            // The expression's own values go in at this point, between those of the neighbouring
            // columns. For A, B, C with B computed from two placeholders the order is A, B's two
            // values, C. The row's field B is not read, so it may be missing.
            params << it->params;
            continue;
        }
        marks << QStringLiteral("?");
        params << insertValue(c, row, workDay);
    }
    // ExactlyOne makes the row count part of the statement, so callers with their own transaction
    // get the same check as runInsert().
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(eng::sqlName(p.table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            params, eng::Expect::ExactlyOne};
}

bool runInsert(eng::Connection *c, const InsertProgram &p, const eng::Cursor &row, const QString &workDay)
{
    bool ok = false;
    try {
        // Thrown inside the try, so a missing connection takes the same reporting path as a bad
        // value.
        if (!c)
            throw eng::EngineError(eng::ErrConnectionInvalid,
                                   QStringLiteral("%1 서버에 연결되어 있지 않습니다").arg(p.sales ? QStringLiteral("영업") : QStringLiteral("출하")),
                                   p.sales ? QStringLiteral("nhnd1") : QStringLiteral("nhnd"));
        // Lives inside the try block: on an exception w is destroyed before the handler runs, so
        // the transaction has ended by the time the message is shown.
        eng::UnitOfWork w(*c);
        w.exec(insertStatement(p, row, workDay)); // nothing is sent when a value cannot be
        w.commit(); // rolled back on any failure, a row count other than one included
        ok = true;
    } catch (const eng::EngineError &e) {
        // e is const, so a copy is made to carry the program's name into the report.
        eng::EngineError reported = e;
        reported.setProgram(p.name);
        ui::Err_chk(reported);
    }
    // Shown after success and failure alike; on failure it follows the Err_chk report. p.name is
    // the spelling in the table, not the caller's, so the exact comparison is enough.
    if (p.name == QStringLiteral("SQL\\차량입력"))
        ui::messagebox(eng::STR(ok ? 1 : -1), ui::MB::OK | ui::MB::Information, QStringLiteral("확인"));
    return ok;
}

bool runInsert(Station &s, const QString &programName, const eng::Cursor &row)
{
    const InsertProgram *p = nullptr;
    try {
        p = &insertProgram(programName);
    } catch (const eng::EngineError &e) {
        // An unknown name is reported here and ends the call before a connection or the work day
        // is asked for.
        ui::Err_chk(e);
        return false;
    }
    return runInsert(p->sales ? s.nhnd1() : s.nhnd(), *p, row, workDayOf(s));
}

} // namespace st
