#include "status/menu_screens.h"

#include "ui/messagebox.h"

namespace st {

void notReadyNotice(const QString &what)
{
    ui::messagebox(what + QStringLiteral(" 화면은 준비 중입니다."), ui::MB::OK | ui::MB::Information,
                   QStringLiteral("확인"));
}

void openHandIssue(Station &)
{
    notReadyNotice(QStringLiteral("송장발행"));
}

void openSlipManager(Station &)
{
    notReadyNotice(QStringLiteral("송장관리"));
}

ui::Form *openBatchRecord(Station &, int plant)
{
    notReadyNotice(QStringLiteral("동하중(%1)").arg(plant));
    return nullptr;
}

} // namespace st
