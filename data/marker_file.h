#pragma once
// "CHUL.$$$": the shipping station's marker file in its program folder. It is
// created empty (an existing one is emptied) and erased at a normal exit.
// While the station runs it holds a lock on the file, so a second shipping
// station started from the same folder is refused instead of sharing the
// production queues and print buffers with the first.
#include <QString>

namespace st {

class MarkerFile {
public:
    static inline const QString kName = QStringLiteral("CHUL.$$$");

    explicit MarkerFile(const QString &folder);
    ~MarkerFile(); // releases the lock, keeps the file

    // Creates or empties the file and takes its lock. False when another
    // station holds it (the file is then left as it is). Throws
    // EngineError(ErrFileAccess) when the file cannot be created.
    bool acquire();
    // Releases the lock and erases the file (normal exit).
    void erase();
    const QString &path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace st
