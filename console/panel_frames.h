#pragma once
// The plant-1 panel's frames, byte for byte, as plain functions.
//
// Order record (11 bytes, one per queue row):
//   1      first byte of t_bcode (the mix series), "0" for a blank
//   2-4    bytes 2 to 4 of t_bcode, trimmed, right-aligned, "0"-filled
//   5-7    the production quantity lube in the picture "9.99" without the
//          point (6.00 -> 600, 0.50 -> 050)
//   8-11   the truck cno, trimmed, right-aligned, "0"-filled
// Site field (21 bytes): hyun through the double-byte-safe frame cut.
// Batch-data frame (109 bytes): STX, record 1, "0000000000 ", records 2 and
// 3, site fields 1 to 3, ETX. Link switch frames: STX "81" ETX (on) and
// STX "82" ETX (off).
//
// The quantity has room for 0.00 to 9.99 t only. A quantity outside that
// range is never squeezed into the three bytes: no frame goes out for it
// (quantityRefusal says why).
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace st {

constexpr int kOrderRecordBytes = 11;
constexpr int kSiteFieldBytes = 21;
constexpr int kBatchFrameBytes = 109;
constexpr double kPanelQuantityMax = 9.99;

// The fields of one queue row that the frame carries (CP949 bytes).
struct PanelRow {
    QByteArray t_bcode;
    double lube = 0;
    QByteArray cno;
    QByteArray hyun;
};

// Whether the quantity, rounded to the picture's two decimals, fits "9.99".
bool panelQuantityFits(double lube);
// "2번 생산량 20.00 톤 (9.99 톤까지)": why row's quantity is not sent.
QString quantityRefusal(int row, double lube);

// The record of a row whose quantity fits; nullopt otherwise.
std::optional<QByteArray> orderRecord(const PanelRow &row);
QByteArray siteField(const QByteArray &hyun);

// One frame row as bpdata1 holds it: column 7 the site field, column 8 the
// order record.
struct FrameRow {
    QByteArray site;
    QByteArray record;
};
// Throws EngineError(ErrDevice) when a row is not of its widths (a frame of
// any other length never goes out).
QByteArray batchDataFrame(const std::array<FrameRow, 3> &rows);

QByteArray linkSwitchFrame(bool on);

// One byte: the sum of the bytes modulo 256 (empty: 0). Specified for the
// panel; no frame of the link carries it.
QByteArray cal_bcc(const QByteArray &text);

} // namespace st
