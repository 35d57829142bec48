#pragma once
// The issue journal: the slip issue's note across its two stores (the local
// queue row and the server). Written (and synced) before the issue's unit
// of work, it names the queue row, its truck and schedule and the issue's
// fresh key, which the new slip row carries in ISSUE_KEY; it is removed once
// the queue row is marked issued. A station killed in between finds it at
// the next start of the console and asks the server for the key: the slip
// is there (the row is marked issued with that slip's number), or nothing
// was booked (the journal goes).
//
// The file SODBF\ISSUE1.$$$ (plant 1) or SODBF\ISSUE2.$$$ (plant 2) holds
// UTF-8 lines "name=value".
#include <QString>
#include <optional>

namespace eng {
class Connection;
}

namespace st {

class Station;

struct IssueJournal {
    int row = 0;          // queue row (ip_pos)
    QString truck;        // its cno, trimmed
    int code = 0;         // its schedule number
    qint64 scheduleId = 0;
    QString key;          // the slip's ISSUE_KEY
};

QString issueJournalPath(const Station &s, int plant = 1);
// Writes the journal whole and syncs file and folder; throws
// EngineError(ErrFileAccess) naming the file.
void writeIssueJournal(const QString &path, const IssueJournal &j);
// The journal, or nothing when there is none. A damaged one (cut by a crash
// while it was written, before any booking) reads as nothing.
std::optional<IssueJournal> readIssueJournal(const QString &path);
void removeIssueJournal(const QString &path);

// The number of the slip that carries key on the server; 0 when none does.
int issuedSlipNumber(eng::Connection &c, const QString &key);

// At the console's start: finishes an issue of the plant a crash cut
// short. With the slip on the server, marks its queue row issued (cono,
// s_prt, sj1_prt or sj2_prt) while the row still holds the journal's truck
// and schedule, and returns the text plant + " 호기 " + number + " 번 송장
// 발행 확인"; without it, returns nothing. The journal goes in both cases.
// Server errors are thrown and the journal kept.
std::optional<QString> recoverSlipIssue(Station &s, int plant = 1);

} // namespace st
