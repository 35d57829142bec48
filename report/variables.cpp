/*
 * Keeps values in a hash under a trimmed, case-folded key, so " TFORM7" and "tform7" reach one
 * entry.
 */
#include "report/variables.h"

#include <QStringList>

namespace rpt {

void Variables::set(const QString &name, const eng::Value &v)
{
    auto it = m_values.find(key(name));
    if (it == m_values.end())
        m_values.insert(key(name), Entry{name.trimmed(), v});
    else
        it->value = v;
}

const eng::Value *Variables::find(QStringView name) const
{
    auto it = m_values.constFind(key(name));
    return it == m_values.constEnd() ? nullptr : &it->value;
}

// Returns a copy, unlike find, whose pointer aims into the hash.
eng::Value Variables::value(QStringView name) const
{
    const eng::Value *v = find(name);
    return v ? *v : eng::Value();
}

QStringList Variables::names() const
{
    QStringList out;
    for (const Entry &e : m_values)
        out << e.name;
    // Hash order is arbitrary; sorting makes listings repeatable.
    out.sort();
    return out;
}

} // namespace rpt
