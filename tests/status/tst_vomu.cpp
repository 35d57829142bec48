#include "app/startup.h"
#include "data/station.h"
#include "support/station_fixture.h"
#include "support/uitest.h"
#include "ui/form.h"
#include "ui/mainwindow.h"

#include <QTest>

using namespace st;

class TstVomu : public QObject {
    Q_OBJECT
private slots:
    void look();
};

void TstVomu::look()
{
    tst::StationFixture f({.kind = StationKind::Status});
    openMainForm(f.station());
    ui::Form *form = f.g().mirox.get().data();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(f.station().window()));
    tst::savePng(f.station().window(), QStringLiteral("vomu"));
}

QTEST_MAIN(TstVomu)
#include "tst_vomu.moc"
