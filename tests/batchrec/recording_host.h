#pragma once
// A run host without windows: it records what the run asks and answers as
// told (the station's own host is tested through the real windows).
#include "batchrec/batch_run.h"

#include <QStringList>

namespace tst {

class RecordingHost : public st::batchrec::RunHost {
public:
    void printConditions(eng::Cursor &) override { calls << QStringLiteral("conditions"); }
    bool dateTotal() override
    {
        calls << QStringLiteral("dateTotal");
        return answerDateTotal;
    }
    void stopped(const st::batchrec::Stop &s) override
    {
        calls << QStringLiteral("stopped");
        stop = s;
    }
    void review(const QString &) override { calls << QStringLiteral("review"); }
    bool print() override
    {
        calls << QStringLiteral("print");
        return answerPrint;
    }
    void notice(const QString &t) override { calls << QStringLiteral("notice: ") + t; }

    bool answerDateTotal = true;
    bool answerPrint = false;
    QStringList calls;
    std::optional<st::batchrec::Stop> stop;
};

} // namespace tst
