#pragma once
// Another station on PostgreSQL that holds a transaction open: its work runs
// in a session of its own on a thread, the constructor returns once the work
// is done (or failed), and the transaction commits only after the session
// waiterPid waits for one of its locks, so a test sees the station under test
// meet the other station's uncommitted rows.
#include "server/serverfixture.h"
#include "support/pg_folder.h"

#include <QSemaphore>

#include <functional>
#include <thread>

namespace tst {

class PeerTransaction {
public:
    PeerTransaction(int waiterPid, std::function<void(eng::Connection &)> work)
        : m_thread([this, waiterPid, work = std::move(work)] {
              try {
                  auto c = openPg();
                  c->begin();
                  work(*c);
                  m_done.release();
                  auto observer = openPg();
                  m_waited = waitsForLock(*observer, waiterPid);
                  c->commit();
              } catch (const eng::EngineError &e) {
                  m_failure = e.message();
                  m_done.release();
              }
          })
    {
        m_done.acquire();
    }
    ~PeerTransaction()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    PeerTransaction(const PeerTransaction &) = delete;
    PeerTransaction &operator=(const PeerTransaction &) = delete;

    // Waits for the commit (or the failure).
    void join() { m_thread.join(); }
    // What failed in the other station, empty when nothing did (read after join).
    QString failure() const { return m_failure; }
    // Whether the station under test waited for the held transaction (read after join).
    bool waited() const { return m_waited; }

private:
    QSemaphore m_done;
    QString m_failure;
    bool m_waited = false;
    std::thread m_thread; // last: started once the members above exist
};

} // namespace tst
