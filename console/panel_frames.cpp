/*
 * Builds the panel's byte strings from fixed-width fields, where position alone tells the fields
 * apart. orderRecord and siteField make the pieces that batchDataFrame checks and joins between
 * STX and ETX. A quantity out of range gives no record, and quantityRefusal words the message for
 * it.
 */
#include "console/panel_frames.h"

#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/numbers.h"

namespace st {

namespace {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;

// Trimmed, right-aligned and "0"-filled to n bytes (longer: its first n).
QByteArray zeroFilled(const QByteArray &bytes, int n)
{
    const QByteArray t = eng::cp949::trimBlanks(bytes);
    return t.size() >= n ? t.left(n) : QByteArray(n - t.size(), '0') + t;
}

} // namespace

bool panelQuantityFits(double lube)
{
    // Rounding comes first, so with a limit of 9.99 a load of 9.994 passes and 9.996 is refused.
    const double q = eng::roundHalfAway(lube, 2);
    return q >= 0 && q <= kPanelQuantityMax;
}

QString quantityRefusal(int row, double lube)
{
    return QStringLiteral("%1번 생산량 %2 톤 (9.99 톤까지)").arg(row).arg(eng::fixed(lube, 2));
}

std::optional<QByteArray> orderRecord(const PanelRow &row)
{
    if (!panelQuantityFits(row.lube))
        return std::nullopt;
    const char series = row.t_bcode.isEmpty() || row.t_bcode[0] == ' ' ? '0' : row.t_bcode[0];
    // The range test above keeps this to three digits, as rightJustified pads but does not cut:
    // 0.05 becomes 5, then "005".
    const int cents = int(eng::roundHalfAway(row.lube * 100, 0));
    QByteArray r;
    r += series;
    r += zeroFilled(row.t_bcode.mid(1, 3), 3);
    r += QByteArray::number(cents).rightJustified(3, '0');
    r += zeroFilled(row.cno, 4);
    return r;
}

QByteArray siteField(const QByteArray &hyun)
{
    return eng::cp949::frameCut(hyun, kSiteFieldBytes);
}

QByteArray batchDataFrame(const std::array<FrameRow, 3> &rows)
{
    // A field of the wrong length would shift every byte after it, so this throws before the frame
    // is begun.
    for (int i = 0; i < 3; ++i)
        if (rows[i].record.size() != kOrderRecordBytes || rows[i].site.size() != kSiteFieldBytes)
            throw eng::EngineError(eng::ErrDevice,
                                   QStringLiteral("1호기 전송 자료 %1 행의 길이가 맞지 않습니다 (%2, %3 바이트)")
                                       .arg(i + 1)
                                       .arg(rows[i].record.size())
                                       .arg(rows[i].site.size()),
                                   QStringLiteral("bp1_send"));
    QByteArray f;
    f.reserve(kBatchFrameBytes);
    f += STX;
    f += rows[0].record;
    f += "0000000000 ";
    f += rows[1].record;
    f += rows[2].record;
    for (const FrameRow &r : rows)
        f += r.site;
    f += ETX;
    Q_ASSERT(f.size() == kBatchFrameBytes);
    return f;
}

QByteArray linkSwitchFrame(bool on)
{
    const char f[] = {STX, '8', on ? '1' : '2', ETX};
    // The array has no closing zero byte, so its length must be passed.
    return QByteArray(f, sizeof f);
}

QByteArray cal_bcc(const QByteArray &text)
{
    // "12" gives 0x31 + 0x32 = 0x63; a sum past 255 keeps its low byte.
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    return QByteArray(1, char(sum % 256));
}

} // namespace st
