// The console's day totals and its plant-1 queue list.
#include "common/entity_filter.h"
#include "console/console_totals.h"
#include "console/mirox_form.h"
#include "console/queue_list.h"
#include "data/station.h"
#include "engine/cp949.h"
#include "ui/controls.h"

namespace st {

void MiroxForm::tot_yejung()
{
    Station &s = station();
    Globals &g = s.g();
    s.setCaption(QStringLiteral("합계 작업중 "));
    // swherecustcode as the other programs read it; the rows are matched
    // in code (swhereMatches), never through the text.
    법인구분_swhere(g, 2);
    // Without the slip view (start-up reported it) the slips count nothing.
    const eng::Cursor *slips = s.areas().find(QStringLiteral("chul_song"));
    s.areas().select(QStringLiteral("chul_yejung"));
    const ConsoleTotals t = consoleDayTotals(slips, yejung(), g, g.yydate.get());
    g.tot_ye = eng::Value(t.planned);
    g.tot_ch = eng::Value(t.shipped());
    g.tot_jan = eng::Value(t.remainder());
    for (const auto &[name, value] : consoleTotalTexts(t))
        setMessage(name, value);
    s.setCaption(QStringLiteral("차량관련 합계 작업중"));
    rebuildTruckList();
    s.setCaption(QStringLiteral("통합 입,출고 시스템"));
}

void MiroxForm::list1_disp()
{
    const QueueList list = queueList(area(QStringLiteral("ch_ip1")));
    const int current = m_list1->currentRow();
    m_list1->clear();
    for (int i = 0; i < list.lines.size(); ++i) {
        auto *item = new QListWidgetItem(eng::cp949::decode(list.lines[i]), m_list1);
        item->setData(Qt::UserRole, list.codes[i]);
    }
    if (current >= 0 && current < m_list1->count())
        m_list1->setCurrentRow(current);
    setMessage(QStringLiteral("Text6"), QString::number(list.waiting));
}

} // namespace st
