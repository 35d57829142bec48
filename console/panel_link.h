#pragma once
// The console's link to the batch-plant panels: the serial controls Ocomm1
// (plant-1 panel), Ocomm2 (plant-2 panel) and Ocomm3 (weighing indicator),
// the dispatches data_send and data_send2, the frame rows (bpdata_put), the
// senders bp1_send, bp1_onoff and bp2_onoff, the communication log editlog
// and the receive events of the panel ports. The console form owns one and
// shows its texts in its status lines (Text33 plant 1, Text27 the rest).
//
// Sending is never silent about what it did not do: a closed port, a
// quantity the frame cannot carry and a write the device refused each say
// so in Text33; a log line that cannot be written never undoes or blocks a
// send and is reported once in Text27.
#include "console/panel_frames.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

class QObject;

namespace dev {
class SerialLink;
}

namespace st {

class Station;

// What a plant timer serves on a tick: the first raised member in this
// order, nothing while "next truck" production is being handed over.
enum class PlantRequest { None, NewOrder, Delete, ManualIssue };
PlantRequest nextPlantRequest(bool newOrder, bool deletion, bool manualIssue, bool nextTruck);

class PanelLink {
public:
    struct Host {
        // A status line of the console by name ("Text33", "Text27").
        std::function<void(const QString &box, const QString &text)> show;
        // list1_disp: the plant-1 queue list and its waiting count.
        std::function<void()> refreshQueueList;
    };

    // The three controls, children of portParent, closed.
    PanelLink(Station &s, Host host, QObject *portParent);

    // The controls' own start: each block whose use flag is "1" gets its
    // settings text and port number and is opened. A port that cannot open
    // is reported through Err_chk (its own guard); the console goes on with
    // that link closed.
    void openPorts();

    dev::SerialLink &Ocomm1() const { return *m_ports[0]; }
    dev::SerialLink &Ocomm2() const { return *m_ports[1]; }
    dev::SerialLink &Ocomm3() const { return *m_ports[2]; }

    void data_send();
    void data_send2();
    void bpdata_put();
    void bp1_send();
    void bp1_onoff(const QString &onOff);
    void bp2_onoff(const QString &onOff);
    void editlog(const QByteArray &text);
    void editlog(const QString &text);
    void bp_comm1(const QByteArray &) {}
    void bp_comm2(const QByteArray &) {}

    // The last text received on the plant-1 and plant-2 ports (kept apart
    // from the blocks' data-bits settings).
    const QByteArray &received(int plant) const { return m_received[plant - 1]; }

private:
    void receive(int plant);
    void show(const QString &box, const QString &text);

    Station &m_s;
    Host m_host;
    std::array<dev::SerialLink *, 3> m_ports{};
    std::array<QByteArray, 2> m_received;
    // Why the frame rows that bpdata_put last filled cannot go out; empty
    // when they can.
    QString m_refusal;
    bool m_logFailureShown = false;
};

} // namespace st
