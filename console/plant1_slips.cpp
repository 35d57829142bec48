#include "console/plant1_slips.h"

#include "ui/messagebox.h"

namespace st {

namespace {

void notThereYet()
{
    ui::messagebox(QStringLiteral("송장 발행 화면은 아직 없습니다."), ui::MB::OK | ui::MB::Information,
                   QStringLiteral("확인"));
}

} // namespace

Plant1Slips plant1Slips()
{
    Plant1Slips p;
    p.song_prt = [](Station &) {
        notThereYet();
        return SlipOutcome{};
    };
    p.print1 = [](Station &) { notThereYet(); };
    return p;
}

} // namespace st
