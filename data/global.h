#pragma once
// Global<T>: one station global. It knows whether the running station
// creates it (reading one that does not exist there is a reported error) and
// the false-until-set state every global without a start value has.
#include "engine/error.h"
#include "engine/value.h"
#include "ui/form.h"

#include <QDate>
#include <QList>
#include <QString>

namespace st {

enum class StationKind { Shipping, Status };

class GlobalBase {
public:
    explicit GlobalBase(const char *name) : m_name(QString::fromUtf8(name)) {}
    virtual ~GlobalBase() = default;
    const QString &name() const { return m_name; }
    bool exists() const { return m_exists; }
    // Still holding the start state false (never assigned since creation).
    bool isSet() const { return m_set; }
    // The value as the engine's expressions and view parameters see it;
    // an unset global reads as .F.
    virtual eng::Value toValue() const = 0;

protected:
    void requireExists() const
    {
        if (!m_exists && !m_set)
            throw eng::EngineError(eng::ErrVariableNotFound,
                                   QStringLiteral("변수 '%1' 을(를) 찾을 수 없습니다").arg(m_name), m_name);
    }
    QString m_name;
    bool m_exists = false;
    bool m_set = false;
};

template <class T>
class Global : public GlobalBase {
public:
    using GlobalBase::GlobalBase;

    // Creates the global in the false-until-set state (start-up, or a main
    // form's Load for the globals it adds).
    void create()
    {
        m_exists = true;
        m_set = false;
        m_value = T{};
    }
    void create(const T &start)
    {
        m_exists = true;
        m_set = true;
        m_value = start;
    }
    void remove()
    {
        m_exists = false;
        m_set = false;
        m_value = T{};
    }

    // Reads the value; an unset global gives T's empty value (callers that
    // must tell "still false" from an empty value ask isSet()).
    const T &get() const
    {
        requireExists();
        return m_value;
    }
    const T &operator()() const { return get(); }

    // Assigning a global the station does not create gives the assigning
    // code a value of its own, as the engine did: it never becomes visible
    // by name.
    Global &operator=(const T &v)
    {
        m_value = v;
        m_set = true;
        return *this;
    }
    T &ref()
    {
        requireExists();
        m_set = true;
        return m_value;
    }

    eng::Value toValue() const override;

private:
    T m_value{};
};

// Element types.
using Txt = QString;
using Num = double;
using Log = bool;
using Day = QDate;
using Any = eng::Value; // a global whose type changes with what is assigned
using Arr = QList<eng::Value>;
using Ref = ui::FormRef<ui::Form>; // a form reference: empty again after the form's release

template <> inline eng::Value Global<Txt>::toValue() const { return m_set ? eng::Value(m_value) : eng::Value(false); }
template <> inline eng::Value Global<Num>::toValue() const { return m_set ? eng::Value(m_value) : eng::Value(false); }
template <> inline eng::Value Global<Log>::toValue() const { return eng::Value(m_set && m_value); }
template <> inline eng::Value Global<Day>::toValue() const { return m_set ? eng::Value(m_value) : eng::Value(false); }
template <> inline eng::Value Global<Any>::toValue() const { return m_set ? m_value : eng::Value(false); }
template <> inline eng::Value Global<Arr>::toValue() const
{
    return m_set && !m_value.isEmpty() ? m_value.first() : eng::Value(false);
}
template <> inline eng::Value Global<Ref>::toValue() const { return eng::Value(m_set && m_value.isSet()); }

} // namespace st
