/*
 * Finds a picker by its form name in one table of names and factories, which both the lookup and
 * the name list walk, so a new picker is added as one row. Opening has two stages: the factory
 * constructs the form, then ui::runModal runs it and its result goes straight back to the caller.
 */
#include "masters/pickers.h"

#include "data/station.h"
#include "engine/error.h"
#include "masters/bhap_picker.h"
#include "masters/car_picker.h"
#include "masters/ger_picker.h"
#include "masters/hyun_picker.h"
#include "masters/material_picker.h"

#include <functional>

namespace st {

namespace {

using Factory = std::function<PickerFrame *(Station &, const QString &argument)>;

// Built on the first call and kept from then on; its order is the order pickerNames returns.
const QList<std::pair<QString, Factory>> &registry()
{
    // The car, hyun and bhap rows pass the argument on; the others leave it unnamed and drop it
    // without complaint.
    static const QList<std::pair<QString, Factory>> r = {
        {QStringLiteral("car"), [](Station &s, const QString &a) { return new CarPicker(s, a); }},
        {QStringLiteral("ger"), [](Station &s, const QString &) { return new GerPicker(s); }},
        {QStringLiteral("hyun"), [](Station &s, const QString &a) { return new HyunPicker(s, a); }},
        {QStringLiteral("bhap"), [](Station &s, const QString &a) { return new BhapPicker(s, a); }},
        {QStringLiteral("gol"), [](Station &s, const QString &) { return new MaterialPicker(s, Material::Aggregate); }},
        {QStringLiteral("siment"), [](Station &s, const QString &) { return new MaterialPicker(s, Material::Binder); }},
        {QStringLiteral("honhwa"), [](Station &s, const QString &) { return new MaterialPicker(s, Material::Admixture); }},
    };
    return r;
}

} // namespace

PickerFrame *makePicker(Station &s, const QString &name, const QString &argument)
{
    // The whole name has to match: "GOL" finds gol, "go" finds nothing.
    for (const auto &[n, make] : registry())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return make(s, argument);
    return nullptr;
}

QStringList pickerNames()
{
    QStringList out;
    for (const auto &[n, make] : registry())
        out << n;
    return out;
}

QString openPicker(Station &s, const QString &name, const QString &argument)
{
    PickerFrame *p = makePicker(s, name, argument);
    if (!p)
        throw eng::EngineError(eng::ErrFileNotFound, QStringLiteral("선택 화면 '%1' 이(가) 없습니다.").arg(name),
                               QStringLiteral("DO FORM %1").arg(name));
    return ui::runModal(s.g().ed_name.ref(), p);
}

} // namespace st
