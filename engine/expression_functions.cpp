// The built-in functions of the expression language: one row each (name,
// fewest and most arguments, implementation). Adding a function is adding a
// row. Texts count CP949 bytes as the engine's did; a byte that makes no
// character alone is a byte escape (cp949.h), joined again with its
// neighbours by the evaluator.
#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/expression_eval.h"
#include "engine/numbers.h"

#include <cmath>

namespace eng::expr {

namespace {

// The value's type picks the branch: a picture shapes only numbers and texts, dates and date-times
// ignore it, and whatever is left becomes .T. or .F. at the end. pad() also calls this with an
// empty picture to get the text of a value that is neither text nor number.
Value transform(const Value &v, const QString &pictureIn)
{
    QString pic = pictureIn;
    QString funcs;
    // A leading @ starts the function letters, which run to the first blank; the rest is the
    // picture. "@Z 999" gives sp = 2, funcs "Z" and pic "999". Without a blank everything after @
    // is function letters and the picture is empty.
    if (pic.startsWith(QLatin1Char('@'))) {
        const int sp = pic.indexOf(QLatin1Char(' '));
        funcs = (sp < 0 ? pic.mid(1) : pic.mid(1, sp - 1)).toUpper();
        pic = sp < 0 ? QString() : pic.mid(sp + 1);
    }
    if (v.isNumber()) {
        const double n = v.toNumber();
        // Z shows zero as blanks, as wide as the picture or 10 when there is none, so columns keep
        // their width.
        if (funcs.contains(QLatin1Char('Z')) && n == 0.0)
            return Value(QString(pic.isEmpty() ? 10 : int(pic.size()), QLatin1Char(' ')));
        QString s = pic.isEmpty() ? v.toDisplay() : picture(n, pic);
        if (funcs.contains(QLatin1Char('B')))
            s = ltrim(s);
        return Value(s);
    }
    if (v.isText()) {
        QString s = v.toText();
        if (funcs.contains(QLatin1Char('!')))
            s = s.toUpper();
        if (!pic.isEmpty()) {
            // Positions: X, 9, A, ! take a character ('!' upper-cased); others stand.
            QString out;
            // i counts characters taken from the text, not picture positions, so fixed characters
            // use up nothing: "1234567" under "999-9999" gives "123-4567". A text that runs out is
            // filled with blanks and what exceeds the picture is dropped. N and # take a character
            // too, and no position checks what kind it gets.
            int i = 0;
            for (QChar p : pic) {
                const QChar u = p.toUpper();
                if (u == QLatin1Char('X') || u == QLatin1Char('9') || u == QLatin1Char('A') || u == QLatin1Char('N') || p == QLatin1Char('!') || p == QLatin1Char('#')) {
                    QChar c = i < s.size() ? s[i] : QLatin1Char(' ');
                    ++i;
                    out += p == QLatin1Char('!') ? c.toUpper() : c;
                } else {
                    out += p;
                }
            }
            s = out;
        }
        return Value(s);
    }
    if (v.isDate())
        return Value(dateText(v.toDate()));
    if (v.isDateTime())
        return Value(dateTimeText(v.toDateTime()));
    return Value(v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F."));
}

// Shared by PADL, PADR and PADC. The width counts CP949 bytes, so "가" padded to 4 gets two blanks,
// not three.
Value pad(const Args &a, int side) // -1 left, 0 centre, 1 right
{
    const Value v = a.value(0);
    const QString s = v.isText() ? v.toText() : (v.isNumber() ? v.toDisplay() : transform(v, {}).toText());
    // length() refuses an oversized width before anything is built, which also keeps the narrowing
    // to int within range.
    const int w = int(a.length(a.number(1)));
    const QString fill = a.has(2) ? a.text(2).left(1) : QStringLiteral(" ");
    const QChar fc = fill.isEmpty() ? QLatin1Char(' ') : fill[0];
    const QByteArray b = bytesOf(s);
    if (w <= 0)
        return Value(QString());
    // A text that already fills the width is cut to it in the same way for all three functions;
    // side matters only when there is room to fill.
    if (b.size() >= w)
        return Value(textOf(cp949::cut(b, w)));
    const int n = w - int(b.size());
    if (side < 0)
        return Value(QString(n, fc) + s);
    if (side > 0)
        return Value(s + QString(n, fc));
    // With an odd remainder the extra fill character goes to the right: n = 5 puts 2 before the
    // text and 3 after.
    return Value(QString(n / 2, fc) + s + QString(n - n / 2, fc));
}

// Flooring the quotient gives the result the sign of the divisor: MOD(-7, 3) is -7 - 3 * -3 = 2,
// and MOD(7, -3) is 7 - (-3 * -3) = -2. std::fmod would follow the sign of the dividend instead.
Value modulo(const Args &a, double x, double y)
{
    // Floating-point division by zero raises no error by itself, so it has to be caught before the
    // division.
    if (y == 0.0)
        throw EngineError(ErrNumericOverflow, QStringLiteral("0 으로 나눌 수 없습니다: %1").arg(a.expressionText()), a.expressionText());
    return Value(x - y * std::floor(x / y));
}

// Multiplying by sign turns "greater" into "less" for MIN. The test is strict, so among equal
// arguments the earliest is returned.
Value extreme(const Args &a, int sign) // MAX 1, MIN -1
{
    Value best = a.value(0);
    for (size_t i = 1; i < a.size(); ++i) {
        const Value v = a.value(i);
        // Exact comparison is needed here: under the default rule "ab" against "a" compares only
        // one character and counts as equal, so MAX("a", "ab") would stay at "a".
        if (compareValues(v, best, a.expressionText(), true) * sign > 0)
            best = v;
    }
    return best;
}

// part is the QDate getter to call, which lets YEAR, MONTH and DAY share the handling of the empty
// date: it gives 0 instead of an error.
Value datePart(const Args &a, int (QDate::*part)() const)
{
    const QDate d = a.date(0);
    return Value(d.isValid() ? (d.*part)() : 0);
}

// The counterpart of datePart() for HOUR, MINUTE and SEC. It reads the argument through
// dateTime(), so a value that is no date-time is a type error, while an empty one gives 0.
Value timePart(const Args &a, int (QTime::*part)() const)
{
    const QDateTime t = a.dateTime(0);
    return Value(t.isValid() ? (t.time().*part)() : 0);
}

// The empty date gives eight blanks, not an empty text, so keys joined from several parts keep
// their columns and empty dates sort before real ones.
QString dtos(QDate d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
}

// TTOC(t): yyyy.mm.dd hh:mm:ss; 1: yyyymmddhhmmss; 2: hh:mm:ss; 3:
// yyyy-mm-ddThh:mm:ss. The empty date-time gives blanks of the same shape.
Value ttoc(const Args &a)
{
    const QDateTime t = a.dateTime(0);
    const int form = a.has(1) ? a.integer(1) : 0;
    static const char *const shapes[] = {nullptr, "yyyyMMddHHmmss", "HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"};
    // This check must come before shapes is indexed. Entry 0 is a null pointer and is never read,
    // because form 0 returns first.
    if (form < 0 || form > 3)
        a.typeError();
    if (form == 0)
        return Value(dateTimeText(t));
    const QString shape = QLatin1String(shapes[form]);
    if (t.isValid())
        return Value(t.toString(shape));
    // The blank form is made from the format itself: its letters become blanks while separators
    // and the T stay, so form 2 gives "  :  :  " and form 1 fourteen blanks.
    QString blank = shape;
    for (QChar &c : blank)
        if (c.isLetter() && c != QLatin1Char('T'))
            c = QLatin1Char(' ');
    return Value(blank);
}

// DATETIME(): now; DATETIME(y, m, d[, h[, mi[, s]]]): that moment.
Value datetime(const Args &a)
{
    if (a.size() == 0)
        return Value(Clock::instance().now());
    // The table can only state a range of 0 to 6 arguments, so one or two have to be refused here.
    if (a.size() < 3)
        throw EngineError(ErrSyntax, QStringLiteral("함수 DATETIME() 은(는) 인수가 없거나 셋 이상입니다: %1").arg(a.expressionText()),
                          a.expressionText());
    // Time parts not given stay 0, so DATETIME(2024, 5, 1) is midnight. The array holds as many
    // parts as the table row allows arguments; raising that maximum without enlarging it would
    // write past the end.
    int part[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < a.size(); ++i)
        part[i] = a.integer(i);
    const QDate d(part[0], part[1], part[2]);
    const QTime t(part[3], part[4], part[5]);
    // Parts out of range are not carried over: 30 February or hour 24 is an error, not the next
    // valid moment.
    if (!d.isValid() || !t.isValid())
        throw EngineError(ErrDataType, QStringLiteral("날짜나 시각이 잘못되었습니다: %1").arg(a.expressionText()), a.expressionText());
    return Value(QDateTime(d, t));
}

// DOW(d[, first]): 1 for the first day of the week, Sunday unless first
// (1 Sunday .. 7 Saturday) says otherwise; 0 for the empty date.
Value dow(const Args &a)
{
    const QDate d = a.date(0);
    const int first = a.has(1) ? a.integer(1) : 1;
    // Checked before the empty date is handled, so a wrong first day is an error whatever the
    // date. 0 is accepted and treated as 1 below.
    if (first < 0 || first > 7)
        a.typeError();
    if (!d.isValid())
        return Value(0);
    const int sundayBased = d.dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
    // Adding 7 keeps the left side of % from going negative. For a Wednesday (4) with weeks
    // starting on Monday (2): (4 - 2 + 7) % 7 + 1 = 3; for a Sunday (1): (1 - 2 + 7) % 7 + 1 = 7.
    return Value((sundayBased - std::max(first, 1) + 7) % 7 + 1);
}

Value chr(const Args &a)
{
    const int c = a.integer(0);
    if (c < 0 || c > 255)
        a.typeError();
    // A byte above 127 makes no character alone: it is kept as its escape
    // until it meets the byte it belongs with.
    return Value(QString(c < 0x80 ? QChar(c) : cp949::byteEscape(static_cast<unsigned char>(c))));
}

// Names must be upper-case, as findFunction() compares them with an upper-case name. The
// implementations read their required arguments without asking has(), so the minimum in a row must
// cover them. A new name that shares its first four letters or more with another can make a cut
// form ambiguous, and condition texts using it would then stop resolving.
const FnInfo kFunctions[] = {
    // Texts.
    {"ALLTRIM", 1, 1, [](const Args &a) { return Value(ltrim(rtrim(a.text(0)))); }},
    {"TRIM", 1, 1, [](const Args &a) { return Value(rtrim(a.text(0))); }},
    {"RTRIM", 1, 1, [](const Args &a) { return Value(rtrim(a.text(0))); }},
    {"LTRIM", 1, 1, [](const Args &a) { return Value(ltrim(a.text(0))); }},
    {"SUBSTR", 2, 3, [](const Args &a) {
         const QByteArray b = bytesOf(a.text(0));
         const int start = a.integer(1);
         // A missing length is passed on as -1, and a negative one given by the caller is treated
         // the same way.
         const int len = a.has(2) ? a.integer(2) : -1;
         return Value(start < 1 ? QString() : textOf(cp949::substr(b, start, len < 0 ? -1 : len)));
     }},
    {"LEFT", 2, 2, [](const Args &a) {
         // Counts bytes, so LEFT("가", 1) keeps half a character, held as a byte escape. With k at
         // 0 or below the text argument is not evaluated at all.
         const int k = a.integer(1);
         return Value(k <= 0 ? QString() : textOf(bytesOf(a.text(0)).left(k)));
     }},
    {"RIGHT", 2, 2, [](const Args &a) {
         const int k = a.integer(1);
         return Value(k <= 0 ? QString() : textOf(bytesOf(a.text(0)).right(k)));
     }},
    {"LEN", 1, 1, [](const Args &a) { return Value(byteLen(a.text(0))); }},
    {"UPPER", 1, 1, [](const Args &a) { return Value(a.text(0).toUpper()); }},
    {"LOWER", 1, 1, [](const Args &a) { return Value(a.text(0).toLower()); }},
    {"SPACE", 1, 1, [](const Args &a) { return Value(QString(qsizetype(a.length(a.number(0))), QLatin1Char(' '))); }},
    {"REPLICATE", 2, 2, [](const Args &a) {
         const QString s = a.text(0);
         const qint64 times = a.length(a.number(1));
         // Called only for its check; the result is not used. It must run before repeated()
         // allocates, and the product is formed as a double so that it cannot overflow an integer
         // on the way.
         a.length(double(times) * double(s.size()));
         return Value(s.repeated(qsizetype(times)));
     }},
    {"PADL", 2, 3, [](const Args &a) { return pad(a, -1); }},
    {"PADR", 2, 3, [](const Args &a) { return pad(a, 1); }},
    {"PADC", 2, 3, [](const Args &a) { return pad(a, 0); }},
    {"AT", 2, 2, [](const Args &a) {
         const QString needle = a.text(0), hay = a.text(1);
         // The search runs on characters, and the position is then converted to bytes: AT("b",
         // "가b") finds index 1, the text before it has 2 bytes, and the answer is 3. An empty
         // needle is excluded because indexOf() would find it at 0 and report position 1.
         const int i = needle.isEmpty() ? -1 : int(hay.indexOf(needle));
         return Value(i < 0 ? 0 : byteLen(hay.left(i)) + 1);
     }},
    {"STRTRAN", 2, 3, [](const Args &a) {
         QString s = a.text(0);
         const QString from = a.text(1);
         const QString to = a.has(2) ? a.text(2) : QString();
         // QString::replace() with an empty search text would insert the replacement between the
         // characters, so that case returns the text unchanged. Without a third argument the
         // matches are removed.
         return Value(from.isEmpty() ? s : s.replace(from, to));
     }},
    {"STUFF", 4, 4, [](const Args &a) {
         QByteArray b = bytesOf(a.text(0));
         const int start = std::max(1, a.integer(1));
         const int len = std::max(0, a.integer(2));
         const QByteArray ins = bytesOf(a.text(3));
         // A start beyond the end appends. Otherwise the removed length is limited to what is
         // left: STUFF("abcdef", 3, 2, "X") replaces the bytes at index 2 and 3 and gives "abXef";
         // a length of 0 only inserts.
         if (start - 1 > b.size())
             return Value(textOf(b + ins));
         b.replace(start - 1, std::min<qsizetype>(len, b.size() - (start - 1)), ins);
         return Value(textOf(b));
     }},
    {"CHR", 1, 1, chr},
    {"ASC", 1, 1, [](const Args &a) {
         const QByteArray b = bytesOf(a.text(0));
         // Going through unsigned char keeps bytes above 127 positive: the first byte of "가" is
         // 176, not -80.
         return Value(b.isEmpty() ? 0 : int(static_cast<unsigned char>(b[0])));
     }},
    {"TRANSFORM", 1, 2, [](const Args &a) { return transform(a.value(0), a.has(1) ? a.text(1) : QString()); }},
    // Numbers.
    {"STR", 1, 3, [](const Args &a) {
         const double v = a.number(0);
         const double w = a.has(1) ? a.number(1) : 10;
         const double d = a.has(2) ? a.number(2) : 0;
         // The limits are tested on the doubles, before the casts to int. Written as negated
         // ranges they also refuse NaN, for which every comparison is false.
         if (!(w >= 0 && w <= 255) || !(d >= 0 && d <= 18))
             throw EngineError(ErrNumericOverflow, QStringLiteral("STR() 의 폭이나 소수 자리가 범위 밖입니다: %1").arg(a.expressionText()),
                               a.expressionText());
         return Value(STR(v, int(w), int(d)));
     }},
    {"VAL", 1, 1, [](const Args &a) { return Value(VAL(a.text(0))); }},
    {"INT", 1, 1, [](const Args &a) {
         const double v = a.number(0);
         // Cuts toward zero, so INT(-3.7) is -3, where floor alone would give -4.
         return Value(v < 0 ? std::ceil(v) : std::floor(v));
     }},
    {"ROUND", 2, 2, [](const Args &a) { return Value(roundHalfAway(a.number(0), std::clamp(a.integer(1), -20, 20))); }},
    {"ABS", 1, 1, [](const Args &a) { return Value(std::fabs(a.number(0))); }},
    {"SIGN", 1, 1, [](const Args &a) {
         const double v = a.number(0);
         return Value(double(v > 0 ? 1 : (v < 0 ? -1 : 0)));
     }},
    {"MOD", 2, 2, [](const Args &a) { return modulo(a, a.number(0), a.number(1)); }},
    {"MAX", 2, 64, [](const Args &a) { return extreme(a, 1); }},
    {"MIN", 2, 64, [](const Args &a) { return extreme(a, -1); }},
    // Dates and times.
    {"DATE", 0, 0, [](const Args &) { return Value(Clock::instance().today()); }},
    {"TIME", 0, 1, [](const Args &) { return Value(hhmmss(Clock::instance().timeOfDay())); }},
    {"SECONDS", 0, 0, [](const Args &) { return Value(Clock::instance().timeOfDay().msecsSinceStartOfDay() / 1000.0); }},
    {"DATETIME", 0, 6, datetime},
    {"DTOC", 1, 2, [](const Args &a) {
         const QDate d = a.date(0);
         // Only a second argument of exactly 1 selects the yyyymmdd form; any other number gives
         // the same text as leaving it out.
         return Value(a.has(1) && a.number(1) == 1 ? dtos(d) : dateText(d));
     }},
    {"DTOS", 1, 1, [](const Args &a) { return Value(dtos(a.date(0))); }},
    {"CTOD", 1, 1, [](const Args &a) { return Value(parseDateText(a.text(0).trimmed())); }},
    {"TTOC", 1, 2, ttoc},
    {"CTOT", 1, 1, [](const Args &a) { return Value(parseDateTimeText(a.text(0))); }},
    {"TTOD", 1, 1, [](const Args &a) { return Value(a.dateTime(0).date()); }},
    {"DTOT", 1, 1, [](const Args &a) {
         // Reads the raw value because date() would also accept a date-time, which is refused
         // here.
         const Value v = a.value(0);
         if (!v.isDate())
             a.typeError();
         return Value(v.toDateTime());
     }},
    {"YEAR", 1, 1, [](const Args &a) { return datePart(a, &QDate::year); }},
    {"MONTH", 1, 1, [](const Args &a) { return datePart(a, &QDate::month); }},
    {"DAY", 1, 1, [](const Args &a) { return datePart(a, &QDate::day); }},
    {"DOW", 1, 2, dow},
    {"CDOW", 1, 1, [](const Args &a) { return Value(weekdayName(a.date(0))); }},
    {"HOUR", 1, 1, [](const Args &a) { return timePart(a, &QTime::hour); }},
    {"MINUTE", 1, 1, [](const Args &a) { return timePart(a, &QTime::minute); }},
    {"SEC", 1, 1, [](const Args &a) { return timePart(a, &QTime::second); }},
    // Logic and values.
    {"EMPTY", 1, 1, [](const Args &a) { return Value(a.value(0).isEmpty()); }},
    {"IIF", 3, 3, [](const Args &a) {
         const Value c = a.value(0);
         if (!c.isNull() && !c.isLogical())
             a.typeError();
         // Only the chosen side is evaluated, so a condition can guard the other one, for instance
         // against a division by zero.
         return c.toBool() ? a.value(1) : a.value(2);
     }},
    {"BETWEEN", 3, 3, [](const Args &a) {
         const Value v = a.value(0), lo = a.value(1), hi = a.value(2);
         if (v.isNull() || lo.isNull() || hi.isNull())
             return nullLogical();
         // With the default comparison each bound sets how much of a text is compared: "ABC" lies
         // between "A" and "AB", since against "AB" only two characters count.
         return Value(compareValues(v, lo, a.expressionText(), false) >= 0 && compareValues(v, hi, a.expressionText(), false) <= 0);
     }},
    {"INLIST", 2, 64, [](const Args &a) {
         const Value v = a.value(0);
         for (size_t i = 1; i < a.size(); ++i) {
             const Value w = a.value(i);
             // Null on either side never matches, and the result is then .F. rather than null,
             // unlike BETWEEN. The first match ends the loop, so later arguments are not
             // evaluated.
             if (!v.isNull() && !w.isNull() && compareValues(v, w, a.expressionText(), false) == 0)
                 return Value(true);
         }
         return Value(false);
     }},
    {"ISNULL", 1, 1, [](const Args &a) { return Value(a.value(0).isNull()); }},
    {"NVL", 2, 2, [](const Args &a) {
         const Value v = a.value(0);
         return v.isNull() ? a.value(1) : v;
     }},
    // Cursors: the record's own, or the one an alias names.
    {"RECNO", 0, 1, [](const Args &a) {
         const Cursor *c = a.cursor(0);
         if (!c)
             return Value(0);
         // For the record's own cursor this is the row being evaluated, which need not be where
         // the cursor's pointer stands. Rows count from 0 and record numbers from 1, so row 4 is
         // RECNO 5.
         const int r = a.evaluator().rowIn(*c);
         if (c == a.evaluator().cur && r < 0)
             return Value(c->recordCount() + 1); // at EOF: one past the last
         return Value(c == a.evaluator().cur ? r + 1 : c->recno());
     }},
    {"DELETED", 0, 1, [](const Args &a) {
         const Cursor *c = a.cursor(0);
         // No cursor and EOF both end as -1, and testing r first keeps the null cursor from being
         // used.
         const int r = c ? a.evaluator().rowIn(*c) : -1;
         return Value(r >= 0 && c->rowDeleted(r));
     }},
    {"EOF", 0, 1, [](const Args &a) {
         const Cursor *c = a.cursor(0);
         // Without a cursor the answer is .T. For the record's own cursor the row passed to the
         // evaluation decides, not the pointer.
         return Value(!c || (c == a.evaluator().cur ? a.evaluator().row < 0 : c->eof()));
     }},
    {"RECCOUNT", 0, 1, [](const Args &a) {
         const Cursor *c = a.cursor(0);
         return Value(c ? c->recordCount() : 0);
     }},
};

} // namespace

const FnInfo *findFunction(const QString &upperName)
{
    // Full names are tried first: DATE also begins DATETIME, so the prefix search alone would find
    // two and reject it.
    for (const FnInfo &f : kFunctions)
        if (upperName == QLatin1String(f.name))
            return &f;
    // The engine accepted a function name cut to four letters or more.
    if (upperName.size() >= 4) {
        const FnInfo *hit = nullptr;
        for (const FnInfo &f : kFunctions) {
            if (QLatin1String(f.name).startsWith(upperName)) {
                // A second match makes the cut name ambiguous, and it is reported as unknown
                // instead of taking the first row. "TRAN" fits only TRANSFORM and resolves.
                if (hit)
                    return nullptr;
                hit = &f;
            }
        }
        return hit;
    }
    return nullptr;
}

} // namespace eng::expr
