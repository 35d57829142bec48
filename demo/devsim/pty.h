#pragma once
// One pseudo-terminal pair: the simulated device holds the master end, the
// station opens the slave path as its serial port. The slave end is also
// kept open here (raw) so that the pair survives the station closing and
// reopening its port.
#include <QByteArray>
#include <QString>

namespace devsim {

class Pty {
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    // Opens a new pair; on failure says why in *error.
    bool open(QString *error = nullptr);
    // Closes both ends: to the station the port has gone away.
    void close();
    bool isOpen() const { return m_master >= 0; }

    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }
    int slaveFd() const { return m_slave; }

    // Writes all bytes to the master end (the station reads them).
    bool write(const QByteArray &bytes);
    // Everything waiting at the master end (what the station wrote); never blocks.
    QByteArray readAvailable();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

} // namespace devsim
