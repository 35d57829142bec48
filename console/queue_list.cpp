/*
 * Formats queue records as fixed-width lines and collects them in one pass with their schedule
 * numbers, so a line and its code share the same index. Texts are encoded before they are padded,
 * because the widths count bytes and not characters.
 */
#include "console/queue_list.h"

#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"

namespace st {

namespace {

namespace cp = eng::cp949;

QByteArray text(const eng::Record &row, QStringView field)
{
    return cp::encode(row.value(field).toText());
}

QByteArray number(double v, int width, int decimals)
{
    return cp::padLeft(eng::STR(v, width, decimals).toLatin1(), width);
}

} // namespace

QByteArray queueListLine(const eng::Record &row)
{
    // The pieces add up to the line width: 2 + 2 + 6 + 6 + 5 + 5 + 21 + 31 = 78, so a changed
    // width must also change kQueueLineBytes.
    QByteArray line = number(row.recno(), 2, 0);
    line += number(row.value(u"code").toNumber(), 2, 0);
    line += ' ' + number(row.value(u"s_lube").toNumber(), 5, 2);
    line += ' ' + number(row.value(u"lube").toNumber(), 5, 2);
    line += ' ' + cp::padRight(text(row, u"cno"), 4);
    line += ' ' + cp::padRight(text(row, u"bcode"), 4);
    line += ' ' + cp::padRight(text(row, u"type"), 20);
    line += ' ' + cp::padRight(cp::trimBlanks(text(row, u"hyun")), 30);
    return line;
}

QueueList queueList(const eng::Cursor &queue)
{
    QueueList list;
    const int code = queue.requireField(u"code");
    queue.eachRow([&](const eng::Record &row) {
        list.lines << queueListLine(row);
        // The fraction is dropped before the test, so a negative code is listed but not counted as
        // waiting.
        const int c = int(row.value(code).toNumber());
        list.codes << c;
        if (c > 0)
            ++list.waiting;
    });
    return list;
}

} // namespace st
