/*
 * Leads the operator through the slip layouts by message boxes, with an order in which later
 * layouts can inherit earlier edits. Small lambdas do the work: edit opens one layout, copy
 * replaces one by another, and plantStep joins the two behind a three-way question. Both file
 * operations run under ui::guarded with the same program name, and slipLayoutPath turns the bare
 * layout names into paths.
 */
#include "slips/slip_layout_run.h"

#include "common/maintenance.h"
#include "data/station.h"
#include "report/layout_file.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

namespace st {

namespace {

const QString kProgram = QStringLiteral("vomu_song.Command2_RightClick");

struct Step {
    const char *from, *to, *question, *title;
};

} // namespace

QString slipLayoutPath(const Station &s, const QString &name)
{
    // The name comes without folder or extension: "song300" becomes print\song300.frx before the
    // station resolves it.
    return s.path(QStringLiteral("print\\") + name + QStringLiteral(".frx"));
}

void runSlipLayoutMaintenance(Station &s, const SlipLayoutRunHooks &hooks)
{
    const auto edit = [&](const char *name) {
        const QString path = slipLayoutPath(s, QLatin1String(name));
        ui::guarded(kProgram, [&] {
            if (hooks.edit)
                hooks.edit(path);
            else
                editLayoutFile(s, path);
        });
    };
    const auto copy = [&](const char *from, const char *to) {
        return ui::guarded(kProgram, [&] {
            rpt::copyLayoutFiles(slipLayoutPath(s, QLatin1String(from)), slipLayoutPath(s, QLatin1String(to)));
        });
    };
    // Yes copies and edits, No edits the target as it is, Cancel goes on.
    const auto plantStep = [&](const Step &st) {
        const int a = ui::messagebox(QString::fromUtf8(st.question) + QStringLiteral("\r\r"),
                                     ui::MB::YesNoCancel | ui::MB::Stop, QString::fromUtf8(st.title));
        // On Yes both tests hold. The copy has to come first, since it would overwrite anything
        // edited in the target before it.
        if (a == ui::ID::Yes)
            copy(st.from, st.to);
        if (a == ui::ID::Yes || a == ui::ID::No)
            edit(st.to);
    };

    if (ui::messagebox(QStringLiteral("송장 인쇄 내용을 수정하는 화면입니다.\r임의로 하지읺으시길 바람니다."),
                       ui::MB::YesNo | ui::MB::Stop, QStringLiteral("송장 내용 수정"))
        != ui::ID::Yes)
        return;
    const Globals &g = s.g();
    // Spaces and case are ignored, so " dos " also ends the run here; an unset prt_use goes on to
    // the layouts.
    if (g.prt_use.isSet() && g.prt_use.get().trimmed().compare(QLatin1String("DOS"), Qt::CaseInsensitive) == 0) {
        ui::messagebox(kTextSlipHasNoLayout, ui::MB::OK, QStringLiteral("송장 내용 수정"));
        return;
    }
    // Edited before the plant steps, so that their copies carry the new positions.
    edit("song300");
    plantStep({"song300", "song100", "1호기 송장 인쇄 위치 수정", "인쇄 위치 수정(300->100 COPY)"});
    plantStep({"song300", "song200", "2호기 송장 인쇄 위치 수정", "인쇄 위치 수정(300->200 COPY)"});
    if (!g.company.isSet() || g.company.get() == 0)
        return;
    // No skips just the copy here: song301 is opened for editing after either answer, unlike in
    // plantStep, where Cancel skips the edit.
    if (ui::messagebox(QStringLiteral("자사송장 --> 타사송장 \r\r"), ui::MB::YesNo | ui::MB::Stop,
                       QStringLiteral("인쇄 위치 수정(300->301 COPY)"))
        == ui::ID::Yes)
        copy("song300", "song301");
    edit("song301");
    plantStep({"song301", "song101", "1호기 송장 인쇄 위치 수정", "인쇄 위치 수정(301->101 COPY)"});
    plantStep({"song301", "song201", "2호기 송장 인쇄 위치 수정", "인쇄 위치 수정(301->201 COPY)"});
}

} // namespace st
