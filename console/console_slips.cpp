#include "console/console_slips.h"

#include "common/main_form.h"
#include "console/issue_journal.h"
#include "console/print1_form.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/keys.h"

#include <QPointer>

namespace st {

void wireQueueListPrint(Station &s, ui::ListBox *list1)
{
    QPointer<ui::ListBox> list(list1);
    auto open = [&s, list] {
        if (list && list->listIndex() > 0)
            openPrint1(s, list->listIndex());
    };
    list1->dblClick = open;
    // Enter on a line; every other key goes to the handler the list had.
    list1->keyPress = [open, before = list1->keyPress](const ui::EngineKey &k) {
        if (k.code == ui::Key::Enter && k.shift == 0) {
            open();
            return true;
        }
        return before ? before(k) : false;
    };
}

void finishInterruptedIssue(Station &s, MainForm &console)
{
    ui::guarded(QStringLiteral("song_prt"), [&] {
        if (const std::optional<QString> done = recoverSlipIssue(s, 1))
            console.setMessage(QStringLiteral("Text33"), *done);
    });
    // Plant 2 has no status line on the console: its message line says it.
    ui::guarded(QStringLiteral("song2_prt"), [&] {
        if (const std::optional<QString> done = recoverSlipIssue(s, 2))
            console.setMessage(QStringLiteral("Text27"), *done);
    });
}

} // namespace st
