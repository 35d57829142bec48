// The console's temperature sensor and weighing indicator: Ocomm4, the
// control ComPort of libQuillon.so, and the two device parsers bp_comm4
// (the sensor's hex text into the readings table ondo and the running
// average Text99) and bp_comm3 (an indicator frame into Text88).
#include "console/input_rules.h"
#include "console/mirox_form.h"
#include "data/station.h"
#include "devices/quillon_library.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "engine/settings.h"
#include "engine/work_areas.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/messagebox.h"

namespace st {

// Init of Ocomm4: only with block 4 in use. A library that cannot be
// loaded is named once; the console then runs without temperature.
void MiroxForm::startSensor()
{
    Globals &g = station().g();
    if (g.com4_use.get() != QLatin1String("1"))
        return;
    m_quillon = std::make_unique<dev::QuillonLibrary>();
    const QString error = m_quillon->load(station().quillonLibraryPath());
    if (!error.isEmpty()) {
        ui::messagebox(error, ui::MB::OK | ui::MB::Exclamation, QStringLiteral("온도 센서"));
        return;
    }
    quillon::Host host;
    host.portPath = [this](int n) {
        const eng::Settings *set = station().settings();
        return set ? set->serialPort(n) : QStringLiteral("/dev/ttyS%1").arg(n - 1);
    };
    host.messageBox = [](QWidget *, const QString &text, int style, const QString &title) {
        ui::messagebox(text, style, title);
    };
    ui::guarded(QStringLiteral("Ocomm4.Init"), [&] {
        m_ocomm4 = m_quillon->createComPort(this, host);
        m_ocomm4->widget()->setObjectName(QStringLiteral("Ocomm4"));
        m_ocomm4->setEndMessage([this] { Ocomm4_EndMessage(); });
        m_ocomm4->SetPortNum(qint16(eng::VAL(g.com4_port.get())));
        m_ocomm4->setPortSettings(g.com4_speed.get() + u',' + g.com4_chk.get() + u',' + g.com4_data.get() + u','
                                  + g.com4_stop.get());
        m_ocomm4->InitHex();
        if (!m_ocomm4->IsPortOpen())
            m_ocomm4->PortOpen();
    });
}

// Inside the control's tick: what escapes is reported here, never thrown
// into the library. The text is kept apart from com4_data, which holds the
// block's data-bits setting.
void MiroxForm::Ocomm4_EndMessage()
{
    ui::guarded(QStringLiteral("Ocomm4.EndMessage"), [this] {
        m_sensorText = m_ocomm4->FindString(QString());
        panelLink().editlog(QStringLiteral("event 4 rcv:") + m_sensorText + QStringLiteral("->"));
        bp_comm4(m_sensorText);
    });
}

// A message without a reading leaves the average as it stands: the print
// dialog copies Text99 onto the slip's temperature.
void MiroxForm::bp_comm4(const QString &text)
{
    setMessage(QStringLiteral("Text27"), QStringLiteral("온도 := ") + text);
    const std::optional<int> reading = sensorReading(text);
    if (!reading) {
        box(QStringLiteral("Text5"))->setValue(QString());
        return;
    }
    box(QStringLiteral("Text5"))->setValue(text);
    eng::WorkAreas &areas = station().areas();
    const int selected = areas.selected();
    eng::Cursor &ondo = areas.area(QStringLiteral("ondo"));
    double sum = *reading;
    ondo.eachRow([&sum](const eng::Record &r) { sum += r.value(u"ondo").toNumber(); });
    ondo.appendBlank();
    const int no = ondo.count();
    const int aver = runningAverage(sum, no);
    ondo.replace(u"no", eng::Value(double(no)));
    ondo.replace(u"ondo", eng::Value(double(*reading)));
    ondo.replace(u"aver", eng::Value(double(aver)));
    box(QStringLiteral("Text99"))->setValue(eng::Value(double(aver)));
    control<ui::Grid>(QStringLiteral("ondo1"))->refresh();
    areas.select(selected);
}

void MiroxForm::bp_comm3(const QString &text)
{
    const std::optional<double> weight = scaleWeight(text);
    if (!weight) {
        setMessage(QStringLiteral("Text27"), QStringLiteral("NAK := ") + text);
        return;
    }
    box(QStringLiteral("Text88"))->setValue(eng::Value(*weight));
    setMessage(QStringLiteral("Text27"), text.mid(text.indexOf(QStringLiteral("ST,GS,"))));
}

} // namespace st
