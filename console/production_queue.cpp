/*
 * Keeps a plant's queue packed by copying values between fixed record numbers; no record is added
 * or deleted. Each shift works from the vacated row outwards, so a row is read before it is
 * overwritten, and the flag one index below the record number moves in the same step. Insertion is
 * built on the move: the new row is written into a free slot and then carried to its target.
 */
#include "console/production_queue.h"

#include "engine/cursor.h"
#include "engine/error.h"

namespace st {

namespace {

void requireTwelve(const eng::Cursor &queue, const Arr &flags)
{
    if (queue.recordCount() < kQueueRows || flags.size() < kQueueRows)
        throw eng::EngineError(eng::ErrNotATable,
                               QStringLiteral("생산 대기열 %1 은(는) 12 행이어야 합니다 (%2 행)")
                                   .arg(queue.name())
                                   .arg(queue.recordCount()),
                               QStringLiteral("up_data %1").arg(queue.name()));
}

// Leaves the pointer on recno and replaces just the fields whose value differs, so an identical
// row causes no write. values needs one entry per field, in the field order of the queue.
void writeRow(eng::Cursor &queue, int recno, const QVector<eng::Value> &values)
{
    queue.go(recno);
    for (int f = 0; f < queue.fieldCount(); ++f)
        if (!queue.value(f).sameAs(values[f]))
            queue.replace(f, values[f]);
}

} // namespace

void removeQueueRow(eng::Cursor &queue, Arr &flags, int pos)
{
    if (pos == 0)
        return;
    requireTwelve(queue, flags);
    if (pos < 1 || pos > kQueueRows)
        throw eng::EngineError(eng::ErrEndOfFile, QStringLiteral("대기열 행 %1 이(가) 없습니다").arg(pos),
                               QStringLiteral("up_data %1").arg(queue.name()));
    // Runs upwards so that each source row is still intact when it is read. With pos 3, row 4 goes
    // to 3, then 5 to 4, and finally 12 to 11, while flags[2] takes flags[3] and so on.
    for (int r = pos; r < kQueueRows; ++r) {
        queue.go(r + 1);
        const QVector<eng::Value> below = queue.rowValues(queue.currentRow());
        writeRow(queue, r, below);
        flags[r - 1] = flags[r];
    }
    QVector<eng::Value> blank;
    for (const eng::FieldDef &f : queue.fields())
        blank << f.blank();
    // The loop leaves rows 11 and 12 equal, so without this the last row would stand twice. For
    // pos 12 the loop does not run and this write is the whole removal.
    writeRow(queue, kQueueRows, blank);
    flags[kQueueRows - 1] = eng::Value(false);
    queue.go(pos);
}

void moveQueueRow(eng::Cursor &queue, Arr &flags, int from, int to)
{
    requireTwelve(queue, flags);
    for (int r : {from, to})
        if (r < 1 || r > kQueueRows)
            throw eng::EngineError(eng::ErrEndOfFile, QStringLiteral("대기열 행 %1 이(가) 없습니다").arg(r),
                                   QStringLiteral("queue move %1").arg(queue.name()));
    if (from == to)
        return;
    queue.go(from);
    const QVector<eng::Value> moving = queue.rowValues(queue.currentRow());
    const eng::Value flag = flags[from - 1];
    // From 2 to 5, rows 3, 4 and 5 move to 2, 3 and 4 and the saved row lands on 5. From 5 to 2,
    // rows 4, 3 and 2 move to 5, 4 and 3 instead.
    const int step = from < to ? 1 : -1;
    for (int r = from; r != to; r += step) {
        queue.go(r + step);
        writeRow(queue, r, queue.rowValues(queue.currentRow()));
        flags[r - 1] = flags[r + step - 1];
    }
    writeRow(queue, to, moving);
    flags[to - 1] = flag;
}

bool insertQueueRow(eng::Cursor &queue, Arr &flags, int target, const QVector<eng::Value> &row, const eng::Value &flag)
{
    requireTwelve(queue, flags);
    if (target < 1 || target > kQueueSlots)
        return false;
    const int code = queue.requireField(u"code");
    int free = 0;
    for (int r = 1; r <= kQueueSlots; ++r) {
        queue.go(r);
        if (queue.value(code).toNumber() != 0)
            continue;
        free = r;
        if (r >= target)
            break;
    }
    if (free == 0)
        return false;
    writeRow(queue, free, row);
    flags[free - 1] = flag;
    // With target 4 and rows 2 and 6 free, the scan passes 2 and stops at 6, and this move shifts
    // rows 4 and 5 down to 5 and 6. With row 2 alone free, rows 3 and 4 move up to 2 and 3.
    moveQueueRow(queue, flags, free, target);
    queue.go(target);
    return true;
}

int firstFreeRow(eng::Cursor &queue)
{
    const int code = queue.requireField(u"code");
    const int n = queue.recordCount();
    for (int r = 1; r <= n; ++r) {
        queue.go(r);
        if (queue.value(code).toNumber() == 0)
            return r;
    }
    return 0;
}

void loadPrintedFlags(eng::Cursor &queue, Arr &flags)
{
    const int sprt = queue.requireField(u"s_prt");
    const int n = std::min(kQueueRows, queue.recordCount());
    for (int r = 1; r <= n && r <= flags.size(); ++r) {
        queue.go(r);
        flags[r - 1] = eng::Value(queue.value(sprt).toNumber() == 1);
    }
}

} // namespace st
