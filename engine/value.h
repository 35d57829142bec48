#pragma once
// A value of the engine: logical, number, text, date or date-time.
// A default-constructed Value is the state of a new global variable: logical
// false and "unset" until something is assigned.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace eng {

class Value {
public:
    enum class Type { Logical, Number, Text, Date, DateTime };

    Value() : m_data(false), m_unset(true) {}
    Value(bool b) : m_data(b) {}
    Value(int n) : m_data(double(n)) {}
    Value(qint64 n) : m_data(double(n)) {}
    Value(double n) : m_data(n) {}
    Value(const QString &s) : m_data(s) {}
    Value(const char *utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(const char16_t *utf16) : m_data(QString::fromUtf16(utf16)) {}
    // Any other pointer would become a logical through the bool constructor
    // (Value(u"가나") was .T.): a compile error instead.
    template <class T>
    Value(const T *) = delete;
    Value(QDate d) : m_data(d) {}
    Value(const QDateTime &t) : m_data(t) {}

    // The empty value of a type: .F., 0, "", the empty date.
    static Value emptyOf(Type t);
    // A null of a type (a nullable field holding .NULL.).
    static Value nullOf(Type t);

    Type type() const { return Type(m_data.index()); }
    bool isUnset() const { return m_unset; }
    bool isNull() const { return m_null; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isDate() const { return type() == Type::Date; }
    bool isDateTime() const { return type() == Type::DateTime; }

    // Converting reads: a value of another type gives the target's empty value
    // (callers that care check type() first).
    bool toBool() const;
    double toNumber() const;
    QString toText() const;
    QDate toDate() const;
    QDateTime toDateTime() const;

    // EMPTY() as the engine had it: .F., 0, a text of blanks only, the empty
    // date. A null is not empty.
    bool isEmpty() const;

    // Human-readable form for messages and dumps: dates as yyyy.mm.dd,
    // logicals as .T./.F., numbers without trailing zeros.
    QString toDisplay() const;

    // Same type and same content (texts compared exactly; nulls equal nulls of
    // the same type).
    bool sameAs(const Value &o) const;
    // C++ equality is sameAs(); the engine's own comparison rules (texts
    // compared up to the right operand's length, ...) live in the expressions.
    bool operator==(const Value &o) const { return sameAs(o); }

private:
    std::variant<bool, double, QString, QDate, QDateTime> m_data;
    bool m_unset = false;
    bool m_null = false;
};

const char *typeName(Value::Type t);

// A text without its trailing blanks (the padding of a fixed-width field).
QString trimRight(const QString &s);

} // namespace eng
