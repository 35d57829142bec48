/*
 * Stops a printout that has batch lines or totals on a page without the computed-record mark.
 * requireMarked asks unmarkedPages for the page numbers and throws if there are any. A page counts
 * as soon as isRecordLine accepts one of its lines.
 */
#include "batchrec/mark.h"

#include "engine/cp949.h"
#include "engine/error.h"
#include "report/fixed_pitch.h"

#include <algorithm>

namespace st::batchrec {

bool isRecordLine(const QByteArray &l)
{
    if (l.startsWith("* TOTAL *") || l.startsWith("* DATE TOTAL *"))
        return true;
    auto digit = [&](int i) { return i < l.size() && l[i] >= '0' && l[i] <= '9'; };
    // digit tests the index against the length, so a short line fails instead of being read past
    // its end.
    return digit(0) && digit(1) && l.size() > 2 && l[2] == ':' && digit(3) && digit(4);
}

QList<int> unmarkedPages(const QByteArray &printout)
{
    // The mark is searched for as bytes, so it must be in the printout's own encoding, CP949, to
    // match.
    const QByteArray mark = eng::cp949::encode(kComputedMark);
    const QList<QList<QByteArray>> pages = rpt::printerPages(printout);
    QList<int> out;
    for (int i = 0; i < pages.size(); ++i) {
        const QList<QByteArray> &lines = pages[i];
        const auto has = [&](auto pred) { return std::any_of(lines.begin(), lines.end(), pred); };
        if (!has([&](const QByteArray &l) { return l.contains(mark); }) && has(isRecordLine))
            out << i + 1;
    }
    return out;
}

void requireMarked(const QByteArray &printout, const QString &fileName)
{
    const QList<int> pages = unmarkedPages(printout);
    if (pages.isEmpty())
        return;
    QStringList numbers;
    for (int p : pages)
        numbers << QString::number(p);
    throw eng::EngineError(eng::ErrDevice,
                           QStringLiteral("%1 의 %2 쪽에 \"%3\" 표시가 없어 인쇄하지 않습니다 (계산 자료가 계량 기록으로 보일 수 있음)")
                               .arg(fileName, numbers.join(QStringLiteral(", ")), kComputedMark),
                           QStringLiteral("COPY FILE %1 TO LPT1").arg(fileName));
}

} // namespace st::batchrec
