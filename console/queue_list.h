#pragma once
// The plant-1 queue list List1 (list1_disp): one line per record of the
// queue ch_ip1, in record order, free rows included, as CP949 bytes that
// line up in a fixed-pitch font:
//
//   bytes  content
//   2      queue row number, right-aligned
//   2      schedule number CODE, right-aligned (0 for a free row)
//   1 + 5  the slip quantity S_LUBE with two decimals
//   1 + 5  the production quantity LUBE with two decimals
//   1 + 4  the truck CNO, cut or blank-padded
//   1 + 4  the first four characters of the mix code BCODE
//   1 + 20 the first 20 bytes of the mix text TYPE
//   1 + 30 the site HYUN, trimmed, cut or blank-padded
//
// Texts are cut to their byte widths without splitting a double-byte
// character (the one that would be split is dropped and a blank takes its
// place), so every line is 78 bytes.
#include <QByteArray>
#include <QList>

namespace eng {
class Cursor;
class Record;
} // namespace eng

namespace st {

constexpr int kQueueLineBytes = 78;

// The line of one queue row (Record::recno() is the row number).
QByteArray queueListLine(const eng::Record &row);

struct QueueList {
    QList<QByteArray> lines; // one per row not hidden as deleted
    QList<int> codes;        // their schedule numbers (the list's value column)
    int waiting = 0;         // rows whose schedule number is above 0 (Text6)
};
QueueList queueList(const eng::Cursor &queue);

} // namespace st
