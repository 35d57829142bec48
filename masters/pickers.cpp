#include "masters/pickers.h"

#include "engine/error.h"

namespace st {

// Pickers register here as they are built; a name with no picker yet is a
// clear error rather than a silent empty pick.
QString openPicker(Station &, const QString &name, const QString &)
{
    throw eng::EngineError(eng::ErrFileNotFound, QStringLiteral("선택 화면 '%1' 이(가) 없습니다.").arg(name));
}

} // namespace st
