/*
 * Sends picker requests to one process-wide opener when one is installed and to openPicker()
 * otherwise, so a replacement reaches every caller of callPicker().
 */
#include "masters/picker_call.h"

#include "masters/pickers.h"

namespace st {

namespace {

PickerOpener &opener()
{
    static PickerOpener o;
    return o;
}

} // namespace

QString callPicker(Station &s, const QString &name, const QString &argument)
{
    if (const PickerOpener &o = opener())
        return o(s, name, argument);
    return openPicker(s, name, argument);
}

PickerOpener setPickerOpener(PickerOpener o)
{
    return std::exchange(opener(), std::move(o));
}

} // namespace st
