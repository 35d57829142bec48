/*
 * Fills the panels' frame rows from the order queues, sends them over the serial ports and logs
 * what went out and came in. A plant-1 dispatch runs in a fixed order: data_send sets g.panno,
 * bpdata_put writes the top three queue rows into g.bpdata1, and bp1_send turns those cells into
 * one frame. The steps share g.panno, g.bpdata1 and m_refusal rather than passing arguments, so
 * bp1_send depends on what the last bpdata_put left there. Incoming bytes take a separate path,
 * from a port's onReceive through receive to the log.
 */
#include "console/panel_link.h"

#include "common/delay_time.h"
#include "console/comm_log.h"
#include "data/station.h"
#include "devices/serial_link.h"
#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/cursor.h"
#include "engine/numbers.h"
#include "engine/settings.h"
#include "engine/work_areas.h"
#include "ui/guard.h"

namespace st {

namespace {

constexpr int kFrameRows = 3;
// Each frame row takes eight consecutive cells of the flat array, so three rows need 24. Only the
// last two cells of a row are written and read here.
constexpr int kFrameColumns = 8;

const QString kStatus1 = QStringLiteral("Text33");
const QString kMessages = QStringLiteral("Text27");

// Past the end of the queue a field counts as empty text, which lets a short queue still fill all
// three frame rows.
QByteArray bytesOf(const eng::Cursor &c, const char16_t *field)
{
    return eng::cp949::encode(c.eof() ? QString() : c.value(field).toText());
}

} // namespace

// The flags are tested in order of priority and one request is returned per call. With both
// newOrder and deletion raised the result is NewOrder, and Delete comes up only once newOrder has
// been lowered. nextTruck overrides them all.
PlantRequest nextPlantRequest(bool newOrder, bool deletion, bool manualIssue, bool nextTruck)
{
    if (nextTruck)
        return PlantRequest::None;
    if (newOrder)
        return PlantRequest::NewOrder;
    if (deletion)
        return PlantRequest::Delete;
    if (manualIssue)
        return PlantRequest::ManualIssue;
    return PlantRequest::None;
}

PanelLink::PanelLink(Station &s, Host host, QObject *portParent)
    : m_s(s)
    , m_host(std::move(host))
{
    // Settings are looked up on each call, not captured here. Without settings, port n falls back
    // to the device one lower, so port 1 becomes /dev/ttyS0.
    const auto path = [this](int n) {
        const eng::Settings *set = m_s.settings();
        return set ? set->serialPort(n) : QStringLiteral("/dev/ttyS%1").arg(n - 1);
    };
    for (int i = 0; i < 3; ++i)
        m_ports[i] = new dev::SerialLink(QStringLiteral("Ocomm%1").arg(i + 1), path, portParent);
    // The handlers hold this, so the PanelLink must stay at its address and live for as long as
    // the ports can raise events.
    m_ports[0]->onReceive = [this] { ui::guarded(QStringLiteral("Ocomm1.OnComm"), [this] { receive(1); }); };
    m_ports[1]->onReceive = [this] { ui::guarded(QStringLiteral("Ocomm2.OnComm"), [this] { receive(2); }); };
    // Ocomm3 (the weighing indicator): its events are ignored.
}

void PanelLink::openPorts()
{
    Globals &g = m_s.g();
    struct Block {
        Global<Txt> &use, &port, &speed, &chk, &data, &stop;
    };
    // The blocks hold references to the globals in port order: entry i configures m_ports[i].
    const Block blocks[] = {{g.com1_use, g.com1_port, g.com1_speed, g.com1_chk, g.com1_data, g.com1_stop},
                            {g.com2_use, g.com2_port, g.com2_speed, g.com2_chk, g.com2_data, g.com2_stop},
                            {g.com3_use, g.com3_port, g.com3_speed, g.com3_chk, g.com3_data, g.com3_stop}};
    for (int i = 0; i < 3; ++i) {
        const Block &b = blocks[i];
        // Only the exact text "1" opens a port, while the senders test for "0". With any other
        // flag the port stays closed, but a dispatch still reaches bp1_send, which then reports
        // the closed port.
        if (b.use.get() != QLatin1String("1"))
            continue;
        dev::SerialLink *port = m_ports[i];
        // Each port has its own guard inside the loop, so a failure on one does not keep the next
        // from being opened.
        ui::guarded(QStringLiteral("Ocomm%1.Init").arg(i + 1), [&] {
            // The four texts are joined with commas in the order speed, parity, data bits, stop
            // bits, for example "9600,n,8,1". They must be set before open.
            port->setSettings(b.speed.get() + u',' + b.chk.get() + u',' + b.data.get() + u',' + b.stop.get());
            port->setPortNumber(int(eng::VAL(b.port.get())));
            port->open();
        });
    }
}

void PanelLink::show(const QString &box, const QString &text)
{
    if (m_host.show)
        m_host.show(box, text);
}

void PanelLink::data_send()
{
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    areas.select(1);
    eng::Cursor &queue = areas.area(1);
    queue.goTop();
    // The top row's number is kept because bpdata_put moves the cursor down the queue. 0 marks an
    // empty queue, where there is no row to go back to.
    const int first = queue.eof() ? 0 : queue.recno();
    // This has to come before bpdata_put and bp1_send: the first picks its queue and array by
    // panno, the second sends only when it is "1".
    g.panno = QStringLiteral("1");
    if (g.bp1_sele.get() == 1 && g.com1_use.get() != QLatin1String("0") && g.bp1_on.get() != 0) {
        bpdata_put();
        areas.select(1);
        if (first > 0)
            queue.go(first);
        bp1_send();
    }
    // The list is redrawn even when nothing was sent. Afterwards area 1 is selected and put on its
    // top row again, whatever the callback did to the cursor.
    if (m_host.refreshQueueList)
        m_host.refreshQueueList();
    areas.select(1);
    queue.goTop();
}

// The plant-2 panel's frame is not settled (its records carry customer and
// site, its site cells stay unfilled): nothing is sent to it. The texts go
// to the message line, as the console has no plant-2 status line.
void PanelLink::data_send2()
{
    Globals &g = m_s.g();
    eng::WorkAreas &areas = m_s.areas();
    areas.select(2);
    areas.area(2).goTop();
    g.panno = QStringLiteral("2");
    if (g.bp2_sele.get() != 1)
        return;
    if (g.com2_use.get() == QLatin1String("0"))
        show(kMessages, QStringLiteral("2호기 통신 사용 안함!"));
    else if (g.bp2_on.get() == 0)
        show(kMessages, QStringLiteral("2호기 통신 OFF 상태!"));
    else
        show(kMessages, QStringLiteral("2호기 전송 안함! 판넬 형식 미정"));
}

void PanelLink::bpdata_put()
{
    Globals &g = m_s.g();
    const bool plant1 = g.panno.get().trimmed() == QLatin1String("1");
    const int area = plant1 ? 1 : 2;
    m_s.areas().select(area);
    eng::Cursor &queue = m_s.areas().area(area);
    Arr &rows = (plant1 ? g.bpdata1 : g.bpdata2).ref();
    if (rows.size() < kFrameRows * kFrameColumns)
        rows.resize(kFrameRows * kFrameColumns);
    // The refusal belongs to one filling of the rows. Left standing, an old one would block every
    // later send.
    m_refusal.clear();
    queue.goTop();
    for (int i = 1; i <= kFrameRows; ++i) {
        PanelRow r;
        r.t_bcode = bytesOf(queue, u"t_bcode");
        r.lube = queue.eof() ? 0 : queue.value(u"lube").toNumber();
        r.cno = bytesOf(queue, u"cno");
        r.hyun = bytesOf(queue, u"hyun");
        const std::optional<QByteArray> record = orderRecord(r);
        // Only the first row that does not fit is named. Its record cell is left empty, and
        // bp1_send must stop on m_refusal before batchDataFrame sees that cell and throws.
        if (!record && m_refusal.isEmpty())
            m_refusal = quantityRefusal(i, r.lube);
        // Row i, column 7 lies at (i - 1) * 8 + 6, so row 2 uses cells 14 and 15. The site is held
        // as text here and encoded to CP949 again in bp1_send, where it must come back at its full
        // byte width.
        rows[(i - 1) * kFrameColumns + 6] = eng::Value(eng::cp949::decode(siteField(r.hyun)));
        rows[(i - 1) * kFrameColumns + 7] = eng::Value(record ? QString::fromLatin1(*record) : QString());
        // The cursor is not moved beyond the end. With one order queued, rows 2 and 3 are built
        // from empty fields and quantity 0.
        if (!queue.eof())
            queue.skip(1);
    }
}

void PanelLink::bp1_send()
{
    Globals &g = m_s.g();
    if (!Ocomm1().isOpen()) {
        show(kStatus1, QStringLiteral("1호기 포트 닫힘! 전송 안됨"));
        return;
    }
    if (g.panno.get().trimmed() != QLatin1String("1"))
        return;
    // A single quantity that does not fit holds back the whole frame, including the rows that
    // would fit.
    if (!m_refusal.isEmpty()) {
        show(kStatus1, QStringLiteral("1호기 전송 안함! ") + m_refusal);
        editlog(QStringLiteral("1호기 : 전송 안함 ") + m_refusal);
        return;
    }
    show(kStatus1, QStringLiteral("1호기 전송중!"));
    const Arr &rows = g.bpdata1.get();
    std::array<FrameRow, 3> frame;
    for (int i = 0; i < kFrameRows; ++i) {
        frame[i].site = eng::cp949::encode(rows.value(i * kFrameColumns + 6).toText());
        frame[i].record = eng::cp949::encode(rows.value(i * kFrameColumns + 7).toText());
    }
    const QByteArray bytes = batchDataFrame(frame);
    const dev::WriteOutcome out = Ocomm1().write(bytes);
    if (!out.ok) {
        show(kStatus1, QStringLiteral("1호기 전송 실패!"));
        editlog(QStringLiteral("1호기 : 전송 실패 ") + out.why);
        return;
    }
    // The prefix is encoded first and the frame appended as raw bytes, so the log keeps exactly
    // what was written, control bytes included.
    editlog(eng::cp949::encode(QStringLiteral("1호기 : ")) + bytes);
    show(kStatus1, QStringLiteral("1호기 전송 준비 완료!"));
    show(kStatus1, QStringLiteral("1호기 전송 완료!"));
}

// Exactly "ON" sends the on frame and any other text sends the off frame. A closed port is
// reported unless the use flag is "0", as the link is then switched off on purpose.
void PanelLink::bp1_onoff(const QString &onOff)
{
    if (!Ocomm1().isOpen()) {
        if (m_s.g().com1_use.get() != QLatin1String("0"))
            show(kStatus1, QStringLiteral("1호기 포트 닫힘! 전송 안됨"));
        return;
    }
    // A switch frame the device did not take would leave the panel in the
    // other state than the switch shows.
    if (!Ocomm1().write(linkSwitchFrame(onOff == QLatin1String("ON"))).ok)
        show(kStatus1, QStringLiteral("1호기 전송 실패!"));
}

void PanelLink::bp2_onoff(const QString &onOff)
{
    if (Ocomm2().isOpen())
        Ocomm2().write(linkSwitchFrame(onOff == QLatin1String("ON")));
}

void PanelLink::editlog(const QString &text)
{
    editlog(eng::cp949::encode(text));
}

// A failed write is shown once, then kept quiet until a write succeeds and clears the flag. Two
// failures, a success and another failure give two messages.
void PanelLink::editlog(const QByteArray &text)
{
    const QString name = m_s.g().lcsefname.get();
    QString why;
    if (appendCommLog(m_s.path(name), eng::Clock::instance().timeOfDay(), text, &why)) {
        m_logFailureShown = false;
        return;
    }
    if (!m_logFailureShown)
        show(kMessages, QStringLiteral("통신 기록 파일을 쓸 수 없습니다: ") + name);
    m_logFailureShown = true;
}

// A receive event of a panel port: the waiting input read once; the
// console then waits 0.2 s as the panel expects before logging it.
void PanelLink::receive(int plant)
{
    dev::SerialLink &port = *m_ports[plant - 1];
    const QByteArray in = port.input();
    QByteArray &last = m_received[plant - 1];
    const QByteArray digit = QByteArray::number(plant);
    // An event without data logs the previous text again and leaves it stored, so received() still
    // returns the last real input.
    if (in.isEmpty()) {
        editlog(QByteArray(plant == 1 ? "event1-0 rcv:" : "event 2-0 rcv:") + last + "->");
        return;
    }
    // Stored before the wait, so received() already gives the new bytes during the delay.
    last = in;
    delay_time(0.2);
    editlog("event " + digit + " rcv:" + in + "->");
    if (plant == 1)
        bp_comm1(in);
    else
        bp_comm2(in);
}

} // namespace st
