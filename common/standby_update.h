#pragma once
// StandbyUpdate(date, truck): the status station's waiting-truck list is
// told that a restored slip's truck is on the road again. The list comes
// with its own screen; until then the call returns at once.
#include <QString>

namespace st {

inline void StandbyUpdate(const QString &date, const QString &cno)
{
    Q_UNUSED(date);
    Q_UNUSED(cno);
}

} // namespace st
