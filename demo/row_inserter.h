#pragma once
// Inserting the demo's sample rows: values bound by column name; a column the
// schema does not have or a text wider than its column is refused, so sample
// data can never be cut.
#include "engine/connection.h"
#include "engine/cp949.h"
#include "engine/error.h"
#include "engine/schema.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace st::demo {

using Row = QList<QPair<QString, QVariant>>;

class Inserter {
public:
    Inserter(eng::Connection &c, const eng::Schema &s) : m_c(c), m_s(s) {}

    void insert(const QString &table, const Row &row)
    {
        const eng::TableDef *t = m_s.table(table);
        if (!t)
            throw eng::EngineError(eng::ErrInternal, QStringLiteral("표 %1 이(가) 스키마에 없습니다").arg(table));
        QStringList names, marks;
        eng::SqlParams params;
        for (const auto &[name, value] : row) {
            const int i = eng::findField(t->columns, name);
            if (i < 0)
                throw eng::EngineError(eng::ErrInternal, QStringLiteral("%1.%2 열이 없습니다").arg(table, name));
            const eng::FieldDef &f = t->columns[i];
            if (f.type == 'C' && eng::cp949::width(value.toString()) > f.width)
                throw eng::EngineError(eng::ErrInternal, QStringLiteral("%1.%2 에 \"%3\" 이(가) 너무 깁니다 (%4 바이트)")
                                                             .arg(table, name, value.toString())
                                                             .arg(f.width));
            names << eng::sqlName(f.name);
            marks << QStringLiteral("?");
            params << value;
        }
        m_c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(eng::sqlName(t->name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 params);
    }

private:
    eng::Connection &m_c;
    const eng::Schema &m_s;
};

} // namespace st::demo
