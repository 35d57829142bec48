/*
 * Makes the decisions behind the slip dialog and writes a corrected slip back from the print
 * buffer. The small functions turn kind, company and print settings into words, layouts and ways
 * out, and the lookups pick a stored row from the visible rows of a view. writeCorrectedSlip runs
 * its checks first, then copies the fields named by changedSlipFields into chul_song and commits
 * them with the recounts. After that it moves the shared pointers and globals to the slip's
 * schedule, so the order of its steps matters.
 */
#include "slips/slip_dialog_rules.h"

#include "data/station.h"
#include "engine/error.h"
#include "engine/unitofwork.h"
#include "engine/viewcursor.h"
#include "engine/work_areas.h"
#include "masters/car_picker.h"
#include "masters/schedule_recount.h"
#include "masters/slip_numbering.h"
#include "slips/slip_actions.h"

namespace st {

namespace {

const QString kProgram = QStringLiteral("vomu_song.Command2");

QString trimmedAt(const eng::Cursor &c, int row, int field)
{
    return field < 0 ? QString() : c.valueAt(row, field).toText().trimmed();
}

// Searches by server id because a row's position can change whenever the view is re-read. Gives -1
// when the slip is not in the list.
int rowOfId(const eng::ViewCursor &v, qint64 id)
{
    for (int row = 0; row < v.recordCount(); ++row)
        if (v.rowId(row) == id)
            return row;
    return -1;
}

QString entityOf(const QString &code)
{
    // Blank and 001 are the same entity, as in the SQL of the number check below.
    const QString e = code.trimmed();
    return e.isEmpty() ? QStringLiteral("001") : e;
}

QString numberInUse(double cono)
{
    return QStringLiteral("송장번호 %1 번은 이미 있습니다.").arg(qint64(cono));
}

} // namespace

bool validKind(double hon)
{
    // The exact comparison also turns away fractions such as 1.5, which the cast in
    // slipDialogLayout would otherwise cut to a valid digit.
    return hon == 0 || hon == 1 || hon == 2 || hon == 3;
}

QString companyWord(double prt)
{
    return prt == 0 ? QStringLiteral("자사송장") : QStringLiteral("타사송장");
}

double companyOf(double prt)
{
    return prt == 0 ? 0.0 : 1.0;
}

QString slipDialogLayout(double hon, double prt)
{
    // The casts keep decimals out of the name: kind 2 with company 1 ends in SONG321.
    return QStringLiteral("print\\SONG3%1%2").arg(qint64(hon)).arg(qint64(prt));
}

SlipDialogPrint slipDialogPrint(double 송장인쇄, const QString &prtUse)
{
    // Must be tested first, since the text slip takes precedence over the printer setting. Case
    // and surrounding blanks do not matter.
    if (prtUse.trimmed().compare(QLatin1String("DOS"), Qt::CaseInsensitive) == 0)
        return SlipDialogPrint::TextSlip;
    return 송장인쇄 == 1 ? SlipDialogPrint::Printer : SlipDialogPrint::Preview;
}

QString printedNotice(double prt)
{
    return (prt == 0 ? QStringLiteral("자사") : QStringLiteral("타사")) + QStringLiteral("송장 인쇄완료");
}

TruckLookup truckLookup(const eng::Cursor &cars, const QString &typed)
{
    const QString t = typed.trimmed();
    const int fCno = cars.requireField(u"CNO");
    int found = 0, row = -1;
    // row ends up as the last match, which is the right one only when found is 1; the other
    // outcomes return -1 instead.
    for (int r : cars.visibleRows())
        if (truckNumberEnds(cars.valueAt(r, fCno).toText(), t)) {
            ++found;
            row = r;
        }
    // With no match, four characters such as 1234 are kept as typed, while a shorter 34 opens the
    // picker. An empty entry never takes a truck, even if just one matches.
    if (found == 0 && t.size() == 4)
        return {TruckLookup::Keep, -1};
    if (found == 1 && !t.isEmpty())
        return {TruckLookup::Take, row};
    return {TruckLookup::Picker, -1};
}

// Unlike firstPrefixMatch, this does not turn an empty prefix away, so a caller that wants no
// match for empty input has to test for it.
std::optional<int> singlePrefixMatch(const eng::Cursor &c, QStringView field, const QString &prefix,
                                     QStringView alsoField, const QString &alsoValue)
{
    const int f = c.requireField(field);
    const int also = alsoField.isEmpty() ? -1 : c.requireField(alsoField);
    const QString p = prefix.trimmed(), a = alsoValue.trimmed();
    std::optional<int> one;
    for (int row : c.visibleRows()) {
        if (!trimmedAt(c, row, f).startsWith(p))
            continue;
        if (also >= 0 && trimmedAt(c, row, also) != a)
            continue;
        // A second match settles the answer as ambiguous, so the scan stops there.
        if (one)
            return std::nullopt;
        one = row;
    }
    return one;
}

std::optional<int> firstPrefixMatch(const eng::Cursor &c, QStringView field, const QString &prefix)
{
    const QString p = prefix.trimmed();
    if (p.isEmpty())
        return std::nullopt;
    const int f = c.requireField(field);
    for (int row : c.visibleRows())
        if (trimmedAt(c, row, f).startsWith(p))
            return row;
    return std::nullopt;
}

bool sameFieldValue(const eng::Value &a, const eng::Value &b)
{
    auto rtrim = [](QString t) {
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    };
    // One number is enough to compare both as numbers, with a small tolerance so that binary
    // residue is not seen as a change. For texts only trailing blanks are ignored; a leading blank
    // is a difference.
    if (a.isNumber() || b.isNumber())
        return qAbs(a.toNumber() - b.toNumber()) < 1e-9;
    return rtrim(a.toText()) == rtrim(b.toText());
}

QStringList changedSlipFields(const eng::Cursor &buffer, const eng::Cursor &slips, int slipRow)
{
    QStringList out;
    const auto *view = dynamic_cast<const eng::ViewCursor *>(&slips);
    for (int f = 0; f < buffer.fieldCount(); ++f) {
        const eng::FieldDef &bf = buffer.fields()[size_t(f)];
        // Fields the buffer has for printing alone, such as F_CARNO, have no counterpart in the
        // slip and are passed over.
        const int to = slips.fieldIndex(bf.name);
        if (to < 0)
            continue;
        if (view && !view->definition().columns[size_t(to)].updatable)
            continue;
        const eng::FieldDef &sf = slips.fields()[size_t(to)];
        // The buffer value is first brought to the slip field's own type, so a mere difference in
        // definition between the two cursors is not taken for a correction.
        if (!sameFieldValue(sf.coerce(buffer.value(f)), slips.valueAt(slipRow, to)))
            out << sf.name;
    }
    return out;
}

CorrectedWrite writeCorrectedSlip(Station &s, qint64 slipId)
{
    CorrectedWrite out;
    Globals &g = s.g();
    auto *song = dynamic_cast<eng::ViewCursor *>(&s.areas().area(QStringLiteral("chul_song")));
    if (!song)
        throw eng::EngineError(eng::ErrAliasNotFound, QStringLiteral("chul_song 은(는) 서버 뷰가 아닙니다"), kProgram);
    eng::Cursor &buffer = s.areas().area(QStringLiteral("song3_prt"));
    // go(1) needs a record to stand on. A blank one then goes through the same checks as a filled
    // one.
    if (buffer.recordCount() == 0)
        buffer.appendBlank();
    buffer.go(1);

    const double hon = buffer.value(u"HON").toNumber();
    const double code = buffer.value(u"CODE").toNumber();
    const double cono = buffer.value(u"CONO").toNumber();
    if (!validKind(hon)) {
        out.refusal = kBadKind;
        return out;
    }
    const int row = rowOfId(*song, slipId);
    if (row < 0) {
        out.refusal = QStringLiteral("송장 No %1 이(가) 목록에 없습니다. 아무것도 저장하지 않았습니다.").arg(qint64(cono));
        return out;
    }

    // A slip of the work day (any status; the corrected one as it was read)
    // carries the buffer's customer, site, mix and schedule.
    const QString scode = buffer.value(u"SCODE").toText().trimmed(), hcode = buffer.value(u"HCODE").toText().trimmed(),
                  bcode = buffer.value(u"BCODE").toText().trimmed();
    const int fScode = song->requireField(u"SCODE"), fHcode = song->requireField(u"HCODE"),
              fBcode = song->requireField(u"BCODE"), fCode = song->requireField(u"CODE"),
              fDate = song->requireField(u"DATE");
    bool matched = false;
    // Runs over all stored rows, not just the visible ones, so a filter on the list does not cause
    // a refusal.
    for (int r = 0; r < song->recordCount() && !matched; ++r)
        matched = trimmedAt(*song, r, fScode) == scode && trimmedAt(*song, r, fHcode) == hcode
               && trimmedAt(*song, r, fBcode) == bcode && song->valueAt(r, fCode).toNumber() == code;
    if (!matched) {
        out.refusal = kNoSuchSchedule;
        return out;
    }

    // The number must stay unique in the scope of the slip number's index.
    const QVariant date = eng::toSqlValue(song->fields()[size_t(fDate)].coerce(buffer.value(u"DATE")));
    // A buffer without the entity field falls back on the entity of the slip being corrected.
    const QString entity = entityOf(buffer.fieldIndex(u"법인코드") >= 0 ? buffer.value(u"법인코드").toText()
                                                                         : song->valueAt(row, song->requireField(u"법인코드")).toText());
    const QVariant taken = song->connection().scalar(
        QStringLiteral("SELECT COUNT(*) FROM \"songjang\" WHERE \"date\" = ? AND \"hon\" = ? "
                       "AND COALESCE(NULLIF(TRIM(\"법인코드\"), ''), '001') = ? AND \"cono\" = ? AND \"id\" <> ?"),
        {date, QVariant(hon), QVariant(entity), QVariant(cono), QVariant(slipId)});
    if (taken.toLongLong() > 0) {
        out.refusal = numberInUse(cono);
        return out;
    }

    // Schedule and date must be read before the replaces below; afterwards the row names the new
    // schedule and the old one could no longer be recounted.
    const double oldCode = song->valueAt(row, fCode).toNumber();
    const QString oldDate = eng::toSqlValue(song->valueAt(row, fDate)).toString();
    // The list is complete before the first replace, so writing one field cannot affect which
    // others are found different.
    out.written = changedSlipFields(buffer, *song, row);
    song->go(row + 1);
    for (const QString &name : out.written)
        song->replace(name, buffer.value(name));

    eng::UnitOfWork w(song->connection());
    w.add(*song);
    for (const eng::ServerStatement &st : recountStatements(int(oldCode), oldDate))
        w.exec(st);
    // The statements above cover the schedule the slip is leaving; these cover the one it names on
    // the server once its row is stored.
    for (const eng::ServerStatement &st : recountStatementsOfSlip(slipId))
        w.exec(st);
    try {
        w.commit();
    } catch (const eng::EngineError &e) {
        // The view drops its pending changes and re-reads the row before the error is sorted out,
        // so each way out of this block leaves the server's values in the list.
        song->revert();
        song->refreshRow(row);
        if (e.number() == eng::ErrUpdateConflict) {
            out.refusal = QStringLiteral("송장 No %1 은(는) 다른 곳에서 바뀌었습니다. 아무것도 저장하거나 인쇄하지 않았습니다.")
                              .arg(qint64(cono));
            out.written.clear();
            return out;
        }
        // Another station can take the number between the count above and this commit. The unique
        // index then rejects the write, and the user gets the same message as from the early
        // check.
        if (slipNumberTaken(e)) {
            out.refusal = numberInUse(cono);
            out.written.clear();
            return out;
        }
        throw;
    }
    out.stored = true;

    // Re-reading can move rows, so the slip is found again by id and the row number from before is
    // not used any more.
    song->requery();
    goToSlipId(*song, slipId);
    refreshScheduleRows(s, {oldCode, code});
    // The schedule view may not be open, in which case only its pointer and recpos are left alone.
    // recpos holds the one-based record number.
    if (auto *y = dynamic_cast<eng::ViewCursor *>(s.areas().find(QStringLiteral("chul_yejung")))) {
        const int fy = y->requireField(u"CODE");
        for (int r : y->visibleRows())
            if (y->valueAt(r, fy).toNumber() == code) {
                y->go(r + 1);
                g.recpos = double(r + 1);
                break;
            }
    }
    g.ccode = code;
    buffer.go(1);
    // Done after the re-read so that the previous truck comes from the stored slips, including
    // this slip's corrected schedule and trip number.
    buffer.replace(u"F_CARNO", eng::Value(previousTruckOf(*song, code, buffer.value(u"NUGE1").toNumber())));
    return out;
}

} // namespace st
