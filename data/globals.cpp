/*
 * Builds a station's globals from the TAVO_GLOBALS table and finds them by name. The constructor
 * expands the table once: each entry picks its shipping or status start, start() turns that into a
 * typed value, and the address goes into m_all. Searches walk that list and skip globals that do
 * not exist at the moment, so one created later is found without being registered again.
 */
#include "data/globals.h"

#include "engine/dates.h"

namespace st {

namespace {

// How each global starts, as the table writes it.
struct StartSpec {
    enum Kind { None, False, Val, TodayText, TodayDate, Array, Digits } kind;
    eng::Value v;
    int n = 0;
};

#define NO (StartSpec{StartSpec::None, {}, 0})
#define F (StartSpec{StartSpec::False, {}, 0})
#define V(x) (StartSpec{StartSpec::Val, eng::Value(x), 0})
#define TODAY_T (StartSpec{StartSpec::TodayText, {}, 0})
#define TODAY_D (StartSpec{StartSpec::TodayDate, {}, 0})
#define ARR(k) (StartSpec{StartSpec::Array, {}, k})
#define DIGITS (StartSpec{StartSpec::Digits, {}, 10})

// Each element type in the table needs a specialization, even if no entry of that type uses V(x),
// because start() compiles the Val case for every T.
template <class T> T fromValue(const eng::Value &v);
template <> Txt fromValue<Txt>(const eng::Value &v) { return v.toText(); }
template <> Num fromValue<Num>(const eng::Value &v) { return v.toNumber(); }
template <> Log fromValue<Log>(const eng::Value &v) { return v.toBool(); }
template <> Day fromValue<Day>(const eng::Value &v) { return v.toDate(); }
template <> Any fromValue<Any>(const eng::Value &v) { return v; }
template <> Arr fromValue<Arr>(const eng::Value &v) { return Arr{v}; }
template <> Ref fromValue<Ref>(const eng::Value &) { return Ref(); }

template <class T>
void start(Global<T> &g, const StartSpec &s, QDate today)
{
    switch (s.kind) {
    case StartSpec::None:
        g.remove();
        break;
    case StartSpec::False:
        g.create();
        break;
    case StartSpec::Val:
        g.create(fromValue<T>(s.v));
        break;
    case StartSpec::TodayText:
        // The test is made at compile time because a date text cannot start a global of another
        // type. On a mismatch nothing is created and the global stays nonexistent.
        if constexpr (std::is_same_v<T, Txt>)
            g.create(eng::dateText(today));
        break;
    case StartSpec::TodayDate:
        if constexpr (std::is_same_v<T, Day>)
            g.create(today);
        break;
    case StartSpec::Array:
        if constexpr (std::is_same_v<T, Arr>)
            g.create(Arr(s.n, eng::Value(false)));
        break;
    case StartSpec::Digits:
        if constexpr (std::is_same_v<T, Arr>) {
            Arr a;
            for (int i = 0; i < s.n; ++i)
                a << eng::Value(QString::number(i));
            g.create(a);
        }
        break;
    }
}

} // namespace

Globals::Globals(StationKind station, QDate today)
    : m_station(station)
{
    const bool ship = station == StationKind::Shipping;
// m_all keeps the addresses of this object's own members, in table order; a copied list would
// still point into the original object.
#define TAVO_START_GLOBAL(type, name, shipSpec, statSpec) \
    start(name, ship ? shipSpec : statSpec, today);        \
    m_all << &name;
    TAVO_GLOBALS(TAVO_START_GLOBAL)
#undef TAVO_START_GLOBAL
}

GlobalBase *Globals::find(QStringView name) const
{
    for (GlobalBase *g : m_all)
        if (g->exists() && QStringView(g->name()).compare(name, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}

eng::Value Globals::lookup(QStringView name) const
{
    const GlobalBase *g = find(name);
    if (!g)
        throw eng::EngineError(eng::ErrVariableNotFound,
                               QStringLiteral("변수 '%1' 을(를) 찾을 수 없습니다").arg(name.toString()), name.toString());
    // A global that exists but is unset does not throw here; it reads as false.
    return g->toValue();
}

QList<GlobalBase *> Globals::all() const
{
    QList<GlobalBase *> out;
    for (GlobalBase *g : m_all)
        if (g->exists())
            out << g;
    return out;
}

} // namespace st
