#include "batchrec/mark.h"

#include "engine/cp949.h"
#include "engine/error.h"

namespace st::batchrec {

QList<QByteArray> printoutPages(const QByteArray &printout)
{
    QList<QByteArray> pages = printout.split('\f');
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

bool isRecordLine(const QByteArray &raw)
{
    QByteArray l = raw;
    while (l.startsWith('\r'))
        l.remove(0, 1);
    if (l.startsWith("* TOTAL *") || l.startsWith("* DATE TOTAL *"))
        return true;
    auto digit = [&](int i) { return i < l.size() && l[i] >= '0' && l[i] <= '9'; };
    return digit(0) && digit(1) && l.size() > 2 && l[2] == ':' && digit(3) && digit(4);
}

QList<int> unmarkedPages(const QByteArray &printout)
{
    const QByteArray mark = eng::cp949::encode(kComputedMark);
    const QList<QByteArray> pages = printoutPages(printout);
    QList<int> out;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages[i].contains(mark))
            continue;
        for (const QByteArray &l : pages[i].split('\n'))
            if (isRecordLine(l)) {
                out << i + 1;
                break;
            }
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
