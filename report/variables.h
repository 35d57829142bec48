#pragma once
// The globals a report reads (tform7, tform8, date ranges, report totals,
// approval captions ...): names matched without regard to case, as the
// engine's memory variables were.
#include "engine/value.h"

#include <QHash>
#include <QString>

namespace rpt {

class Variables {
public:
    void set(const QString &name, const eng::Value &v);
    // Null when there is no variable of that name.
    const eng::Value *find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    // The variable's value; an unset Value when missing.
    eng::Value value(QStringView name) const;
    int size() const { return int(m_values.size()); }
    // Names as first set, for listings.
    QStringList names() const;

private:
    static QString key(QStringView name) { return name.trimmed().toString().toCaseFolded(); }
    struct Entry {
        QString name;
        eng::Value value;
    };
    QHash<QString, Entry> m_values;
};

} // namespace rpt
