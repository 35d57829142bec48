#include "engine/expression.h"

#include "engine/clock.h"
#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/work_areas.h"

#include <cmath>
#include <vector>

namespace eng {

// ---------------------------------------------------------------- contexts

std::optional<Value> EvalContext::variable(const QString &) const
{
    return std::nullopt;
}

const Cursor *EvalContext::cursorByAlias(const QString &) const
{
    return nullptr;
}

BasicContext::BasicContext(const WorkAreas *areas, Lookup globals)
    : m_areas(areas)
    , m_globals(std::move(globals))
{
}

void BasicContext::set(const QString &name, const Value &v)
{
    m_vars.insert(name.trimmed().toUpper(), v);
}

std::optional<Value> BasicContext::variable(const QString &name) const
{
    auto it = m_vars.constFind(name.toUpper());
    if (it != m_vars.constEnd())
        return *it;
    if (m_globals)
        return m_globals(name);
    return std::nullopt;
}

const Cursor *BasicContext::cursorByAlias(const QString &alias) const
{
    return m_areas ? m_areas->find(alias) : nullptr;
}

// ---------------------------------------------------------------- tree

namespace {

enum class Op {
    Or, And, Not,
    Eq, ExactEq, Ne, Lt, Gt, Le, Ge, Contains,
    Add, Sub, Mul, Div, Mod, Pow, Neg,
};

enum class Fn {
    Empty, Str, Val, Alltrim, Trim, Ltrim, Rtrim, Substr, Left, Right, Len, Upper, Lower,
    Dtoc, Dtos, Ctod, Date, Time, Iif, Int, Round, Abs, Max, Min, Space, Padl, Padr, Padc,
    Transform, Between, Inlist, Recno, Deleted, Eof, Reccount, Year, Month, Day, Mod, At,
    Replicate, Strtran, Chr, Asc, Isnull, Nvl, Sign, Stuff,
};

struct FnInfo {
    const char *name;
    Fn fn;
    int minArgs, maxArgs;
};

const FnInfo kFunctions[] = {
    {"EMPTY", Fn::Empty, 1, 1},      {"STR", Fn::Str, 1, 3},          {"VAL", Fn::Val, 1, 1},
    {"ALLTRIM", Fn::Alltrim, 1, 1},  {"TRIM", Fn::Trim, 1, 1},        {"LTRIM", Fn::Ltrim, 1, 1},
    {"RTRIM", Fn::Rtrim, 1, 1},      {"SUBSTR", Fn::Substr, 2, 3},    {"LEFT", Fn::Left, 2, 2},
    {"RIGHT", Fn::Right, 2, 2},      {"LEN", Fn::Len, 1, 1},          {"UPPER", Fn::Upper, 1, 1},
    {"LOWER", Fn::Lower, 1, 1},      {"DTOC", Fn::Dtoc, 1, 2},        {"DTOS", Fn::Dtos, 1, 1},
    {"CTOD", Fn::Ctod, 1, 1},        {"DATE", Fn::Date, 0, 0},        {"TIME", Fn::Time, 0, 1},
    {"IIF", Fn::Iif, 3, 3},          {"INT", Fn::Int, 1, 1},          {"ROUND", Fn::Round, 2, 2},
    {"ABS", Fn::Abs, 1, 1},          {"MAX", Fn::Max, 2, 64},         {"MIN", Fn::Min, 2, 64},
    {"SPACE", Fn::Space, 1, 1},      {"PADL", Fn::Padl, 2, 3},        {"PADR", Fn::Padr, 2, 3},
    {"PADC", Fn::Padc, 2, 3},        {"TRANSFORM", Fn::Transform, 1, 2}, {"BETWEEN", Fn::Between, 3, 3},
    {"INLIST", Fn::Inlist, 2, 64},   {"RECNO", Fn::Recno, 0, 1},      {"DELETED", Fn::Deleted, 0, 1},
    {"EOF", Fn::Eof, 0, 1},          {"RECCOUNT", Fn::Reccount, 0, 1}, {"YEAR", Fn::Year, 1, 1},
    {"MONTH", Fn::Month, 1, 1},      {"DAY", Fn::Day, 1, 1},          {"MOD", Fn::Mod, 2, 2},
    {"AT", Fn::At, 2, 2},            {"REPLICATE", Fn::Replicate, 2, 2}, {"STRTRAN", Fn::Strtran, 2, 3},
    {"CHR", Fn::Chr, 1, 1},          {"ASC", Fn::Asc, 1, 1},          {"ISNULL", Fn::Isnull, 1, 1},
    {"NVL", Fn::Nvl, 2, 2},          {"SIGN", Fn::Sign, 1, 1},        {"STUFF", Fn::Stuff, 4, 4},
};

const FnInfo *findFunction(const QString &upperName)
{
    for (const FnInfo &f : kFunctions)
        if (upperName == QLatin1String(f.name))
            return &f;
    // The engine accepted a function name cut to four letters or more.
    if (upperName.size() >= 4) {
        const FnInfo *hit = nullptr;
        for (const FnInfo &f : kFunctions) {
            if (QLatin1String(f.name).startsWith(upperName)) {
                if (hit)
                    return nullptr;
                hit = &f;
            }
        }
        return hit;
    }
    return nullptr;
}

} // namespace

struct Expression::Node {
    enum class Kind { Literal, Name, Qualified, Variable, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    Value literal;
    QString name;  // field or variable
    QString alias; // for alias.field
    Op op = Op::Or;
    const FnInfo *fn = nullptr;
    std::vector<std::unique_ptr<Node>> kids;
    // Field index cache for the cursor last seen.
    mutable const Cursor *cacheCursor = nullptr;
    mutable const FieldDef *cacheFields = nullptr; // the structure it was found in
    mutable int cacheIndex = -1;
};

using Node = Expression::Node;

namespace {

// ---------------------------------------------------------------- lexer

enum class Tok { End, Number, String, Date, Name, Op, LParen, RParen, Comma, Dot, Arrow, True, False, Null };

struct Token {
    Tok type = Tok::End;
    QString text;  // name (as written) or operator spelling (upper case)
    Value value;   // literal
    int pos = 0;
};

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Lexer {
public:
    explicit Lexer(const QString &s) : m_s(s) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanks();
            Token t;
            t.pos = m_i;
            if (m_i >= m_s.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = m_s[m_i];
            if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
                number(t);
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
                string(t, c == QLatin1Char('[') ? QLatin1Char(']') : c);
            } else if (c == QLatin1Char('{')) {
                dateLiteral(t);
            } else if (c == QLatin1Char('.')) {
                dotWord(t);
            } else if (isNameStart(c)) {
                const int start = m_i;
                while (m_i < m_s.size() && isNameChar(m_s[m_i]))
                    ++m_i;
                t.type = Tok::Name;
                t.text = m_s.mid(start, m_i - start);
                const QString up = t.text.toUpper();
                // Spelled-out operators without dots.
                if (up == QLatin1String("AND") || up == QLatin1String("OR") || up == QLatin1String("NOT")) {
                    t.type = Tok::Op;
                    t.text = up;
                } else if (up == QLatin1String("NULL")) {
                    t.type = Tok::Null;
                }
            } else {
                op(t);
            }
            out.push_back(t);
        }
    }

private:
    [[noreturn]] void fail(const QString &why, int at) const
    {
        throw EngineError(ErrSyntax, QStringLiteral("식의 %1 번째 글자에서 %2: %3").arg(at + 1).arg(why, m_s), m_s);
    }

    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }

    void number(Token &t)
    {
        const int start = m_i;
        while (m_i < m_s.size() && m_s[m_i].isDigit())
            ++m_i;
        // A point belongs to the number unless it starts .AND. and the like.
        if (m_i < m_s.size() && m_s[m_i] == QLatin1Char('.') && !startsDotWord(m_i)) {
            ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit())
                ++m_i;
        }
        if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('e') || m_s[m_i] == QLatin1Char('E'))) {
            int j = m_i + 1;
            if (j < m_s.size() && (m_s[j] == QLatin1Char('+') || m_s[j] == QLatin1Char('-')))
                ++j;
            if (j < m_s.size() && m_s[j].isDigit()) {
                m_i = j;
                while (m_i < m_s.size() && m_s[m_i].isDigit())
                    ++m_i;
            }
        }
        bool ok = false;
        const double v = m_s.mid(start, m_i - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("숫자를 읽을 수 없습니다"), start);
        t.type = Tok::Number;
        t.value = Value(v);
    }

    void string(Token &t, QChar close)
    {
        const int start = m_i++;
        const int end = m_s.indexOf(close, m_i);
        if (end < 0)
            fail(QStringLiteral("따옴표가 닫히지 않았습니다"), start);
        t.type = Tok::String;
        t.value = Value(m_s.mid(m_i, end - m_i));
        m_i = end + 1;
    }

    void dateLiteral(Token &t)
    {
        const int start = m_i;
        const int end = m_s.indexOf(QLatin1Char('}'), m_i);
        if (end < 0)
            fail(QStringLiteral("날짜 상수가 닫히지 않았습니다"), start);
        QString body = m_s.mid(m_i + 1, end - m_i - 1).trimmed();
        m_i = end + 1;
        t.type = Tok::Date;
        if (body.isEmpty() || body == QLatin1String("/  /") || body == QLatin1String(".  ."))  {
            t.value = Value(QDate());
            return;
        }
        if (body.startsWith(QLatin1Char('^')))
            body = body.mid(1).trimmed();
        const QDate d = parseDateText(body.replace(QLatin1Char('-'), QLatin1Char('.')).replace(QLatin1Char('/'), QLatin1Char('.')));
        if (!d.isValid())
            fail(QStringLiteral("날짜 상수가 잘못되었습니다"), start);
        t.value = Value(d);
    }

    // .AND. .OR. .NOT. .T. .F. .Y. .N. at position i?
    bool startsDotWord(int i, QString *word = nullptr) const
    {
        static const char *words[] = {"AND", "OR", "NOT", "T", "F", "Y", "N", "NULL"};
        for (const char *w : words) {
            const int n = int(qstrlen(w));
            if (i + 1 + n < m_s.size() && m_s[i + 1 + n] == QLatin1Char('.') &&
                m_s.mid(i + 1, n).compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
                if (word)
                    *word = QLatin1String(w);
                return true;
            }
        }
        return false;
    }

    void dotWord(Token &t)
    {
        QString w;
        if (!startsDotWord(m_i, &w)) {
            t.type = Tok::Dot;
            ++m_i;
            return;
        }
        m_i += int(w.size()) + 2;
        if (w == QLatin1String("T") || w == QLatin1String("Y")) {
            t.type = Tok::True;
        } else if (w == QLatin1String("F") || w == QLatin1String("N")) {
            t.type = Tok::False;
        } else if (w == QLatin1String("NULL")) {
            t.type = Tok::Null;
        } else {
            t.type = Tok::Op;
            t.text = w;
        }
    }

    void op(Token &t)
    {
        const QChar c = m_s[m_i];
        const QChar n = m_i + 1 < m_s.size() ? m_s[m_i + 1] : QChar();
        auto two = [&](const char *s) {
            t.type = Tok::Op;
            t.text = QLatin1String(s);
            m_i += 2;
        };
        auto one = [&](Tok type, const char *s) {
            t.type = type;
            t.text = QLatin1String(s);
            m_i += 1;
        };
        switch (c.unicode()) {
        case '=': if (n == QLatin1Char('=')) two("=="); else one(Tok::Op, "="); return;
        case '<':
            if (n == QLatin1Char('>')) two("<>");
            else if (n == QLatin1Char('=')) two("<=");
            else one(Tok::Op, "<");
            return;
        case '>': if (n == QLatin1Char('=')) two(">="); else one(Tok::Op, ">"); return;
        case '!': if (n == QLatin1Char('=')) two("<>"); else one(Tok::Op, "NOT"); return;
        case '#': one(Tok::Op, "<>"); return;
        case '$': one(Tok::Op, "$"); return;
        case '+': one(Tok::Op, "+"); return;
        case '-': if (n == QLatin1Char('>')) { t.type = Tok::Arrow; m_i += 2; } else one(Tok::Op, "-"); return;
        case '*': if (n == QLatin1Char('*')) two("^"); else one(Tok::Op, "*"); return;
        case '/': one(Tok::Op, "/"); return;
        case '%': one(Tok::Op, "%"); return;
        case '^': one(Tok::Op, "^"); return;
        case '(': one(Tok::LParen, "("); return;
        case ')': one(Tok::RParen, ")"); return;
        case ',': one(Tok::Comma, ","); return;
        default:
            fail(QStringLiteral("알 수 없는 글자 '%1'").arg(c), m_i);
        }
    }

    const QString &m_s;
    int m_i = 0;
};

// ---------------------------------------------------------------- parser

class Parser {
public:
    Parser(const QString &text, std::vector<Token> toks) : m_text(text), m_t(std::move(toks)) {}

    std::unique_ptr<Node> run()
    {
        if (peek().type == Tok::End)
            fail(QStringLiteral("식이 비어 있습니다"));
        auto n = orExpr();
        if (peek().type != Tok::End)
            fail(QStringLiteral("여기서 식이 끝나야 합니다"));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw EngineError(ErrSyntax, QStringLiteral("식의 %1 번째 글자에서 %2: %3").arg(peek().pos + 1).arg(why, m_text), m_text);
    }
    const Token &peek() const { return m_t[m_p]; }
    Token take() { return m_t[m_p++]; }
    bool isOp(const char *s) const { return peek().type == Tok::Op && peek().text == QLatin1String(s); }

    static std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }
    static std::unique_ptr<Node> unary(Op op, std::unique_ptr<Node> a)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->kids.push_back(std::move(a));
        return n;
    }

    std::unique_ptr<Node> orExpr()
    {
        auto a = andExpr();
        while (isOp("OR")) {
            take();
            a = binary(Op::Or, std::move(a), andExpr());
        }
        return a;
    }
    std::unique_ptr<Node> andExpr()
    {
        auto a = notExpr();
        while (isOp("AND")) {
            take();
            a = binary(Op::And, std::move(a), notExpr());
        }
        return a;
    }
    std::unique_ptr<Node> notExpr()
    {
        if (isOp("NOT")) {
            take();
            return unary(Op::Not, notExpr());
        }
        return comparison();
    }
    std::unique_ptr<Node> comparison()
    {
        auto a = additive();
        static const std::pair<const char *, Op> ops[] = {{"=", Op::Eq}, {"==", Op::ExactEq}, {"<>", Op::Ne},
                                                          {"<", Op::Lt}, {">", Op::Gt},      {"<=", Op::Le},
                                                          {">=", Op::Ge}, {"$", Op::Contains}};
        for (const auto &[s, op] : ops) {
            if (isOp(s)) {
                take();
                return binary(op, std::move(a), additive());
            }
        }
        return a;
    }
    std::unique_ptr<Node> additive()
    {
        auto a = multiplicative();
        for (;;) {
            if (isOp("+")) {
                take();
                a = binary(Op::Add, std::move(a), multiplicative());
            } else if (isOp("-")) {
                take();
                a = binary(Op::Sub, std::move(a), multiplicative());
            } else {
                return a;
            }
        }
    }
    std::unique_ptr<Node> multiplicative()
    {
        auto a = power();
        for (;;) {
            if (isOp("*")) {
                take();
                a = binary(Op::Mul, std::move(a), power());
            } else if (isOp("/")) {
                take();
                a = binary(Op::Div, std::move(a), power());
            } else if (isOp("%")) {
                take();
                a = binary(Op::Mod, std::move(a), power());
            } else {
                return a;
            }
        }
    }
    std::unique_ptr<Node> power()
    {
        auto a = signExpr();
        while (isOp("^")) {
            take();
            a = binary(Op::Pow, std::move(a), signExpr());
        }
        return a;
    }
    std::unique_ptr<Node> signExpr()
    {
        if (isOp("-")) {
            take();
            return unary(Op::Neg, signExpr());
        }
        if (isOp("+")) {
            take();
            return signExpr();
        }
        if (isOp("NOT")) { // !x inside arithmetic context, e.g. a = !b
            take();
            return unary(Op::Not, signExpr());
        }
        return primary();
    }
    std::unique_ptr<Node> primary()
    {
        const Token t = peek();
        auto lit = [&](Value v) {
            take();
            auto n = std::make_unique<Node>();
            n->literal = std::move(v);
            return n;
        };
        switch (t.type) {
        case Tok::Number:
        case Tok::String:
        case Tok::Date:
            return lit(t.value);
        case Tok::True:
            return lit(Value(true));
        case Tok::False:
            return lit(Value(false));
        case Tok::Null:
            return lit(Value::nullOf(Value::Type::Logical));
        case Tok::LParen: {
            take();
            auto n = orExpr();
            if (peek().type != Tok::RParen)
                fail(QStringLiteral("닫는 괄호가 없습니다"));
            take();
            return n;
        }
        case Tok::Name:
            return name();
        default:
            fail(QStringLiteral("값이 와야 합니다"));
        }
    }
    std::unique_ptr<Node> name()
    {
        const Token t = take();
        auto n = std::make_unique<Node>();
        if (peek().type == Tok::LParen) {
            take();
            n->kind = Node::Kind::Call;
            n->fn = findFunction(t.text.toUpper());
            if (!n->fn)
                throw EngineError(ErrSyntax, QStringLiteral("함수 %1() 은(는) 지원하지 않습니다: %2").arg(t.text, m_text), m_text);
            if (peek().type != Tok::RParen) {
                for (;;) {
                    n->kids.push_back(orExpr());
                    if (peek().type == Tok::Comma) {
                        take();
                        continue;
                    }
                    break;
                }
            }
            if (peek().type != Tok::RParen)
                fail(QStringLiteral("함수의 닫는 괄호가 없습니다"));
            take();
            const int argc = int(n->kids.size());
            if (argc < n->fn->minArgs || argc > n->fn->maxArgs)
                throw EngineError(ErrSyntax, QStringLiteral("함수 %1() 의 인수 개수(%2)가 맞지 않습니다: %3")
                                                 .arg(QLatin1String(n->fn->name)).arg(argc).arg(m_text),
                                  m_text);
            return n;
        }
        if (peek().type == Tok::Dot || peek().type == Tok::Arrow) {
            take();
            if (peek().type != Tok::Name)
                fail(QStringLiteral("별칭 다음에 필드 이름이 와야 합니다"));
            const Token f = take();
            if (t.text.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
                n->kind = Node::Kind::Variable;
                n->name = f.text;
            } else {
                n->kind = Node::Kind::Qualified;
                n->alias = t.text;
                n->name = f.text;
            }
            return n;
        }
        n->kind = Node::Kind::Name;
        n->name = t.text;
        return n;
    }

    const QString &m_text;
    std::vector<Token> m_t;
    size_t m_p = 0;
};

// ---------------------------------------------------------------- evaluation helpers

// The engine's longest text (its "string too long" limit).
constexpr qint64 kMaxText = 16777184;

// A number as an int argument: NaN gives 0, the rest is clamped to the range.
int toInt(double n)
{
    if (!(n == n))
        return 0;
    if (n >= 2147483647.0)
        return 2147483647;
    if (n <= -2147483648.0)
        return -2147483647 - 1;
    return int(n);
}

// Days to add to a date: whole days, within the range dates can have.
qint64 dayCount(double n)
{
    if (!(n == n))
        return 0;
    return qint64(std::clamp(n, -4.0e6, 4.0e6));
}

qint64 checkedLength(double n, const QString &text)
{
    if (!(n <= double(kMaxText)))
        throw EngineError(ErrNumericOverflow, QStringLiteral("문자열이 너무 깁니다: %1").arg(text), text);
    return n < 0 ? 0 : qint64(n);
}

[[noreturn]] void typeError(const QString &what, const QString &text)
{
    throw EngineError(ErrDataType, QStringLiteral("연산자나 함수에 맞지 않는 형식입니다 (%1): %2").arg(what, text), text);
}

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Byte-wise text helpers: the engine's text functions count CP949 bytes.
QByteArray bytesOf(const QString &s)
{
    return isAscii(s) ? s.toLatin1() : cp949::encode(s);
}

QString textOf(const QByteArray &b)
{
    bool ascii = true;
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii)
        return QString::fromLatin1(b);
    bool ok = true;
    QString s = cp949::decode(b, &ok);
    if (!ok)
        s.replace(QChar(0xFFFD), QLatin1Char(' ')); // half a character cut off
    return s;
}

int byteLen(const QString &s)
{
    return isAscii(s) ? int(s.size()) : cp949::width(s);
}

QString rtrim(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString ltrim(const QString &s)
{
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

// a compared to b with exact comparison off: a is taken up to b's length
// (blank-padded when shorter). Result <0, 0, >0 in CP949 byte order.
int compareTextOff(const QString &a, const QString &b)
{
    const QByteArray ab = bytesOf(a), bb = bytesOf(b);
    QByteArray left = ab.left(bb.size());
    if (left.size() < bb.size())
        left.append(QByteArray(bb.size() - left.size(), ' '));
    const int c = std::memcmp(left.constData(), bb.constData(), size_t(bb.size()));
    return c;
}

int compareTextExact(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    return cp949::compare(a, b);
}

int compareValues(const Value &a, const Value &b, const QString &text, bool exact)
{
    if (a.isText() && b.isText())
        return exact ? compareTextExact(a.toText(), b.toText()) : compareTextOff(a.toText(), b.toText());
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toNumber(), y = b.toNumber();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((a.isDate() || a.isDateTime()) && (b.isDate() || b.isDateTime())) {
        if (a.isDate() && b.isDate()) {
            const QDate x = a.toDate(), y = b.toDate();
            const qint64 jx = x.isValid() ? x.toJulianDay() : std::numeric_limits<qint64>::min();
            const qint64 jy = y.isValid() ? y.toJulianDay() : std::numeric_limits<qint64>::min();
            return jx < jy ? -1 : (jx > jy ? 1 : 0);
        }
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        const qint64 mx = x.isValid() ? x.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const qint64 my = y.isValid() ? y.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        return mx < my ? -1 : (mx > my ? 1 : 0);
    }
    if (a.isLogical() && b.isLogical())
        return int(a.toBool()) - int(b.toBool());
    typeError(QStringLiteral("%1 와(과) %2 비교").arg(QLatin1String(typeName(a.type())), QLatin1String(typeName(b.type()))), text);
}

double num(const Value &v, const QString &what, const QString &text)
{
    if (!v.isNumber())
        typeError(what, text);
    return v.toNumber();
}

QString txt(const Value &v, const QString &what, const QString &text)
{
    if (!v.isText())
        typeError(what, text);
    return v.toText();
}

Value transform(const Value &v, const QString &pictureIn)
{
    QString pic = pictureIn;
    QString funcs;
    if (pic.startsWith(QLatin1Char('@'))) {
        const int sp = pic.indexOf(QLatin1Char(' '));
        funcs = (sp < 0 ? pic.mid(1) : pic.mid(1, sp - 1)).toUpper();
        pic = sp < 0 ? QString() : pic.mid(sp + 1);
    }
    if (v.isNumber()) {
        const double n = v.toNumber();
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
        return Value(dateText(v.toDate()) + QLatin1Char(' ') + hhmmss(v.toDateTime().time()));
    return Value(v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F."));
}

} // namespace

// ---------------------------------------------------------------- Expression

namespace {

struct Evaluator {
    const QString &text;
    const Cursor *cur; // the record's cursor (may be null)
    int row;           // physical row, -1 at EOF
    const EvalContext *ctx;

    Value fieldOf(const Cursor &c, int r, int idx) const
    {
        if (r < 0)
            return c.fields()[idx].blank();
        return c.valueAt(r, idx);
    }

    const Cursor *aliasCursor(const QString &alias) const
    {
        if (ctx)
            if (const Cursor *c = ctx->cursorByAlias(alias))
                return c;
        if (cur && cur->name().compare(alias, Qt::CaseInsensitive) == 0)
            return cur;
        return nullptr;
    }

    Value name(const Node &n) const
    {
        if (cur) {
            int idx;
            if (n.cacheCursor == cur && n.cacheFields == cur->fields().constData()) {
                idx = n.cacheIndex;
            } else {
                idx = cur->fieldIndex(n.name);
                n.cacheCursor = cur;
                n.cacheFields = cur->fields().constData();
                n.cacheIndex = idx;
            }
            if (idx >= 0)
                return fieldOf(*cur, row, idx);
        }
        if (ctx)
            if (auto v = ctx->variable(n.name))
                return *v;
        if (cur)
            throw EngineError(ErrFieldNotFound, QStringLiteral("필드나 변수 %1 이(가) 없습니다 (%2): %3").arg(n.name, cur->name(), text), text);
        throw EngineError(ErrVariableNotFound, QStringLiteral("변수 %1 이(가) 없습니다: %2").arg(n.name, text), text);
    }

    Value qualified(const Node &n) const
    {
        const Cursor *c = aliasCursor(n.alias);
        if (!c)
            throw EngineError(ErrAliasNotFound, QStringLiteral("별칭 %1 이(가) 없습니다: %2").arg(n.alias, text), text);
        const int idx = c->fieldIndex(n.name);
        if (idx < 0)
            throw EngineError(ErrFieldNotFound, QStringLiteral("필드 %1 이(가) %2 에 없습니다: %3").arg(n.name, n.alias, text), text);
        const int r = c == cur ? row : c->currentRow();
        return fieldOf(*c, r, idx);
    }

    Value variable(const Node &n) const
    {
        if (ctx)
            if (auto v = ctx->variable(n.name))
                return *v;
        throw EngineError(ErrVariableNotFound, QStringLiteral("변수 %1 이(가) 없습니다: %2").arg(n.name, text), text);
    }

    Value eval(const Node &n) const
    {
        switch (n.kind) {
        case Node::Kind::Literal: return n.literal;
        case Node::Kind::Name: return name(n);
        case Node::Kind::Qualified: return qualified(n);
        case Node::Kind::Variable: return variable(n);
        case Node::Kind::Unary: return unary(n);
        case Node::Kind::Binary: return binary(n);
        case Node::Kind::Call: return call(n);
        }
        return {};
    }

    static Value nullLogical() { return Value::nullOf(Value::Type::Logical); }

    bool logical(const Value &v, const char *op) const
    {
        if (!v.isLogical())
            typeError(QLatin1String(op), text);
        return v.toBool();
    }

    Value unary(const Node &n) const
    {
        const Value a = eval(*n.kids[0]);
        if (n.op == Op::Not) {
            if (a.isNull())
                return nullLogical();
            return Value(!logical(a, ".NOT."));
        }
        if (a.isNull())
            return a;
        return Value(-num(a, QStringLiteral("-"), text));
    }

    Value binary(const Node &n) const
    {
        if (n.op == Op::And || n.op == Op::Or) {
            const bool isAnd = n.op == Op::And;
            const Value a = eval(*n.kids[0]);
            if (!a.isNull() && logical(a, isAnd ? ".AND." : ".OR.") != isAnd)
                return Value(!isAnd); // short cut as the engine did
            const Value b = eval(*n.kids[1]);
            if (!b.isNull() && logical(b, isAnd ? ".AND." : ".OR.") != isAnd)
                return Value(!isAnd);
            if (a.isNull() || b.isNull())
                return nullLogical();
            return Value(isAnd);
        }
        const Value a = eval(*n.kids[0]);
        const Value b = eval(*n.kids[1]);
        switch (n.op) {
        case Op::Eq: case Op::ExactEq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: {
            if (a.isNull() || b.isNull())
                return nullLogical();
            const int c = compareValues(a, b, text, n.op == Op::ExactEq);
            switch (n.op) {
            case Op::Eq: case Op::ExactEq: return Value(c == 0);
            case Op::Ne: return Value(c != 0);
            case Op::Lt: return Value(c < 0);
            case Op::Gt: return Value(c > 0);
            case Op::Le: return Value(c <= 0);
            default: return Value(c >= 0);
            }
        }
        case Op::Contains: {
            if (a.isNull() || b.isNull())
                return nullLogical();
            const QString x = txt(a, QStringLiteral("$"), text), y = txt(b, QStringLiteral("$"), text);
            return Value(!x.isEmpty() && y.contains(x));
        }
        case Op::Add:
            if (a.isNull() || b.isNull())
                return a.isNull() ? a : b;
            if (a.isText() && b.isText()) {
                checkedLength(double(a.toText().size()) + double(b.toText().size()), text);
                return Value(a.toText() + b.toText());
            }
            if (a.isNumber() && b.isNumber())
                return Value(a.toNumber() + b.toNumber());
            if (a.isDate() && b.isNumber())
                return Value(a.toDate().isValid() ? a.toDate().addDays(dayCount(b.toNumber())) : QDate());
            if (a.isNumber() && b.isDate())
                return Value(b.toDate().isValid() ? b.toDate().addDays(dayCount(a.toNumber())) : QDate());
            typeError(QStringLiteral("+"), text);
        case Op::Sub:
            if (a.isNull() || b.isNull())
                return a.isNull() ? a : b;
            if (a.isText() && b.isText()) {
                // Trailing blanks of the left move to the end.
                const QString l = a.toText();
                const QString t = rtrim(l);
                return Value(t + b.toText() + QString(l.size() - t.size(), QLatin1Char(' ')));
            }
            if (a.isNumber() && b.isNumber())
                return Value(a.toNumber() - b.toNumber());
            if (a.isDate() && b.isNumber())
                return Value(a.toDate().isValid() ? a.toDate().addDays(-dayCount(b.toNumber())) : QDate());
            if (a.isDate() && b.isDate()) {
                if (!a.toDate().isValid() || !b.toDate().isValid())
                    return Value(0.0);
                return Value(double(b.toDate().daysTo(a.toDate())));
            }
            typeError(QStringLiteral("-"), text);
        default: {
            if (a.isNull() || b.isNull())
                return a.isNull() ? a : b;
            const double x = num(a, QStringLiteral("산술 연산"), text), y = num(b, QStringLiteral("산술 연산"), text);
            switch (n.op) {
            case Op::Mul: return Value(x * y);
            case Op::Div:
            case Op::Mod:
                if (y == 0.0)
                    throw EngineError(ErrNumericOverflow, QStringLiteral("0 으로 나눌 수 없습니다: %1").arg(text), text);
                if (n.op == Op::Div)
                    return Value(x / y);
                return Value(x - y * std::floor(x / y));
            case Op::Pow: return Value(std::pow(x, y));
            default: break;
            }
        }
        }
        typeError(QStringLiteral("연산자"), text);
    }

    const Cursor *cursorArg(const Node &n, size_t i) const
    {
        if (n.kids.size() <= i)
            return cur;
        const Value a = eval(*n.kids[i]);
        if (a.isText()) {
            const Cursor *c = aliasCursor(a.toText().trimmed());
            if (!c)
                throw EngineError(ErrAliasNotFound, QStringLiteral("별칭 %1 이(가) 없습니다: %2").arg(a.toText(), text), text);
            return c;
        }
        typeError(QStringLiteral("별칭"), text);
    }

    Value call(const Node &n) const
    {
        const auto arg = [&](size_t i) { return eval(*n.kids[i]); };
        const auto numArg = [&](size_t i) { return num(arg(i), QLatin1String(n.fn->name), text); };
        const auto txtArg = [&](size_t i) { return txt(arg(i), QLatin1String(n.fn->name), text); };
        const QString fname = QLatin1String(n.fn->name);
        switch (n.fn->fn) {
        case Fn::Empty: return Value(arg(0).isEmpty());
        case Fn::Str: {
            const double v = numArg(0);
            const double wn = n.kids.size() > 1 ? numArg(1) : 10;
            const double dn = n.kids.size() > 2 ? numArg(2) : 0;
            if (!(wn >= 0 && wn <= 255) || !(dn >= 0 && dn <= 18))
                throw EngineError(ErrNumericOverflow, QStringLiteral("STR() 의 폭이나 소수 자리가 범위 밖입니다: %1").arg(text), text);
            const int w = int(wn);
            const int d = int(dn);
            return Value(STR(v, w, d));
        }
        case Fn::Val: return Value(VAL(txtArg(0)));
        case Fn::Alltrim: return Value(ltrim(rtrim(txtArg(0))));
        case Fn::Trim: case Fn::Rtrim: return Value(rtrim(txtArg(0)));
        case Fn::Ltrim: return Value(ltrim(txtArg(0)));
        case Fn::Substr: {
            const QByteArray b = bytesOf(txtArg(0));
            const int start = toInt(numArg(1));
            const int len = n.kids.size() > 2 ? toInt(numArg(2)) : -1;
            if (start < 1)
                return Value(QString());
            return Value(textOf(cp949::substr(b, start, len < 0 ? -1 : len)));
        }
        case Fn::Left: {
            const int k = toInt(numArg(1));
            return Value(k <= 0 ? QString() : textOf(bytesOf(txtArg(0)).left(k)));
        }
        case Fn::Right: {
            const int k = toInt(numArg(1));
            return Value(k <= 0 ? QString() : textOf(bytesOf(txtArg(0)).right(k)));
        }
        case Fn::Len: return Value(byteLen(txtArg(0)));
        case Fn::Upper: return Value(txtArg(0).toUpper());
        case Fn::Lower: return Value(txtArg(0).toLower());
        case Fn::Dtoc: {
            const Value d = arg(0);
            if (!d.isDate() && !d.isDateTime())
                typeError(fname, text);
            if (n.kids.size() > 1 && numArg(1) == 1)
                return Value(d.toDate().isValid() ? d.toDate().toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' ')));
            return Value(dateText(d.toDate()));
        }
        case Fn::Dtos: {
            const Value d = arg(0);
            if (!d.isDate() && !d.isDateTime())
                typeError(fname, text);
            return Value(d.toDate().isValid() ? d.toDate().toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' ')));
        }
        case Fn::Ctod: return Value(parseDateText(txtArg(0).trimmed()));
        case Fn::Date: return Value(Clock::instance().today());
        case Fn::Time: return Value(hhmmss(Clock::instance().timeOfDay()));
        case Fn::Iif: {
            const Value c = arg(0);
            if (!c.isNull() && !c.isLogical())
                typeError(fname, text);
            return c.toBool() ? arg(1) : arg(2);
        }
        case Fn::Int: {
            const double v = numArg(0);
            return Value(v < 0 ? std::ceil(v) : std::floor(v));
        }
        case Fn::Round: return Value(roundHalfAway(numArg(0), std::clamp(toInt(numArg(1)), -20, 20)));
        case Fn::Abs: return Value(std::fabs(numArg(0)));
        case Fn::Sign: {
            const double v = numArg(0);
            return Value(double(v > 0 ? 1 : (v < 0 ? -1 : 0)));
        }
        case Fn::Max: case Fn::Min: {
            Value best = arg(0);
            for (size_t i = 1; i < n.kids.size(); ++i) {
                const Value v = arg(i);
                const int c = compareValues(v, best, text, true);
                if ((n.fn->fn == Fn::Max && c > 0) || (n.fn->fn == Fn::Min && c < 0))
                    best = v;
            }
            return best;
        }
        case Fn::Space: return Value(QString(qsizetype(checkedLength(numArg(0), text)), QLatin1Char(' ')));
        case Fn::Replicate: {
            const QString s = txtArg(0);
            const qint64 times = checkedLength(numArg(1), text);
            checkedLength(double(times) * double(s.size()), text);
            return Value(s.repeated(qsizetype(times)));
        }
        case Fn::Padl: case Fn::Padr: case Fn::Padc: {
            Value v = arg(0);
            QString s = v.isText() ? v.toText() : (v.isNumber() ? v.toDisplay() : transform(v, {}).toText());
            const int w = int(checkedLength(numArg(1), text));
            const QString fill = n.kids.size() > 2 ? txtArg(2).left(1) : QStringLiteral(" ");
            const QChar fc = fill.isEmpty() ? QLatin1Char(' ') : fill[0];
            QByteArray b = bytesOf(s);
            if (w <= 0)
                return Value(QString());
            if (b.size() >= w)
                return Value(textOf(cp949::cut(b, w)));
            const int pad = w - int(b.size());
            const QString padText = QString(pad, fc);
            if (n.fn->fn == Fn::Padl)
                return Value(padText + s);
            if (n.fn->fn == Fn::Padr)
                return Value(s + padText);
            return Value(QString(pad / 2, fc) + s + QString(pad - pad / 2, fc));
        }
        case Fn::Transform: return transform(arg(0), n.kids.size() > 1 ? txtArg(1) : QString());
        case Fn::Between: {
            const Value v = arg(0), lo = arg(1), hi = arg(2);
            if (v.isNull() || lo.isNull() || hi.isNull())
                return nullLogical();
            return Value(compareValues(v, lo, text, false) >= 0 && compareValues(v, hi, text, false) <= 0);
        }
        case Fn::Inlist: {
            const Value v = arg(0);
            for (size_t i = 1; i < n.kids.size(); ++i) {
                const Value w = arg(i);
                if (!v.isNull() && !w.isNull() && compareValues(v, w, text, false) == 0)
                    return Value(true);
            }
            return Value(false);
        }
        case Fn::Recno: {
            const Cursor *c = cursorArg(n, 0);
            if (!c)
                return Value(0);
            if (c == cur)
                return Value(row < 0 ? (c->recordCount() == 0 ? 1 : c->recordCount() + 1) : row + 1);
            return Value(c->recno());
        }
        case Fn::Deleted: {
            const Cursor *c = cursorArg(n, 0);
            if (!c)
                return Value(false);
            const int r = c == cur ? row : c->currentRow();
            return Value(r >= 0 && c->rowDeleted(r));
        }
        case Fn::Eof: {
            const Cursor *c = cursorArg(n, 0);
            if (!c)
                return Value(true);
            return Value(c == cur ? row < 0 : c->eof());
        }
        case Fn::Reccount: {
            const Cursor *c = cursorArg(n, 0);
            return Value(c ? c->recordCount() : 0);
        }
        case Fn::Year: case Fn::Month: case Fn::Day: {
            const Value d = arg(0);
            if (!d.isDate() && !d.isDateTime())
                typeError(fname, text);
            const QDate x = d.toDate();
            if (!x.isValid())
                return Value(0);
            return Value(n.fn->fn == Fn::Year ? x.year() : (n.fn->fn == Fn::Month ? x.month() : x.day()));
        }
        case Fn::Mod: {
            const double x = numArg(0), y = numArg(1);
            if (y == 0.0)
                throw EngineError(ErrNumericOverflow, QStringLiteral("0 으로 나눌 수 없습니다: %1").arg(text), text);
            return Value(x - y * std::floor(x / y));
        }
        case Fn::At: {
            const QString needle = txtArg(0), hay = txtArg(1);
            if (needle.isEmpty())
                return Value(0);
            const int i = hay.indexOf(needle);
            return Value(i < 0 ? 0 : byteLen(hay.left(i)) + 1);
        }
        case Fn::Strtran: {
            QString s = txtArg(0);
            const QString from = txtArg(1);
            const QString to = n.kids.size() > 2 ? txtArg(2) : QString();
            if (from.isEmpty())
                return Value(s);
            return Value(s.replace(from, to));
        }
        case Fn::Stuff: {
            QByteArray b = bytesOf(txtArg(0));
            const int start = std::max(1, toInt(numArg(1)));
            const int len = std::max(0, toInt(numArg(2)));
            const QByteArray ins = bytesOf(txtArg(3));
            if (start - 1 > b.size())
                return Value(textOf(b + ins));
            b.replace(start - 1, std::min<qsizetype>(len, b.size() - (start - 1)), ins);
            return Value(textOf(b));
        }
        case Fn::Chr: {
            const int c = toInt(numArg(0));
            if (c < 0 || c > 255)
                typeError(fname, text);
            return Value(QString(QChar(c)));
        }
        case Fn::Asc: {
            const QByteArray b = bytesOf(txtArg(0));
            return Value(b.isEmpty() ? 0 : int(static_cast<unsigned char>(b[0])));
        }
        case Fn::Isnull: return Value(arg(0).isNull());
        case Fn::Nvl: {
            const Value a = arg(0);
            return a.isNull() ? arg(1) : a;
        }
        }
        typeError(fname, text);
    }
};

} // namespace

Expression::Expression(const QString &text)
    : m_text(text)
{
    Lexer lex(m_text);
    Parser p(m_text, lex.run());
    m_root = p.run();
}

Expression::~Expression() = default;

Value Expression::eval(const Cursor *c, int row, const EvalContext *ctx) const
{
    Evaluator e{m_text, c, row, ctx};
    return e.eval(*m_root);
}

Value Expression::evaluate(const Record &rec, const EvalContext *ctx) const
{
    return eval(&rec.cursor(), rec.recno() - 1, ctx);
}

Value Expression::evaluate(const Cursor &c, const EvalContext *ctx) const
{
    return eval(&c, c.currentRow(), ctx);
}

Value Expression::evaluate(const EvalContext *ctx) const
{
    return eval(nullptr, -1, ctx);
}

static bool asCondition(const Value &v, const QString &text)
{
    if (v.isNull())
        return false;
    if (!v.isLogical())
        throw EngineError(ErrDataType, QStringLiteral("조건식의 결과가 논리값이 아닙니다: %1").arg(text), text);
    return v.toBool();
}

bool Expression::test(const Record &rec, const EvalContext *ctx) const
{
    return asCondition(evaluate(rec, ctx), m_text);
}

bool Expression::test(const Cursor &c, const EvalContext *ctx) const
{
    return asCondition(evaluate(c, ctx), m_text);
}

Cursor::Predicate makePredicate(const QString &condition, const EvalContext *ctx)
{
    auto e = std::make_shared<const Expression>(condition);
    return [e, ctx](const Record &r) { return e->test(r, ctx); };
}

Cursor::KeyFn makeKey(const QString &keyExpression, const EvalContext *ctx)
{
    auto e = std::make_shared<const Expression>(keyExpression);
    return [e, ctx](const Record &r) { return e->evaluate(r, ctx); };
}

void setFilter(Cursor &c, const QString &condition, const EvalContext *ctx)
{
    if (condition.trimmed().isEmpty()) {
        c.clearFilter();
        return;
    }
    c.setFilter(makePredicate(condition, ctx), condition);
}

void setOrder(Cursor &c, const QString &keyExpression, const EvalContext *ctx)
{
    if (keyExpression.trimmed().isEmpty()) {
        c.clearOrder();
        return;
    }
    c.setOrder(makeKey(keyExpression, ctx), keyExpression);
}

bool locate(Cursor &c, const QString &condition, const EvalContext *ctx)
{
    return c.locate(makePredicate(condition, ctx));
}

double sumOf(const Cursor &c, const QString &expression, const QString &condition, const EvalContext *ctx)
{
    const Expression e(expression);
    std::unique_ptr<Expression> cond;
    if (!condition.trimmed().isEmpty())
        cond = std::make_unique<Expression>(condition);
    double total = 0;
    for (int row : c.visibleRows()) {
        const Record r(c, row);
        if (cond && !cond->test(r, ctx))
            continue;
        const Value v = e.evaluate(r, ctx);
        if (v.isNull())
            continue;
        if (!v.isNumber())
            throw EngineError(ErrDataType, QStringLiteral("합계할 식이 숫자가 아닙니다: %1").arg(expression), expression);
        total += v.toNumber();
    }
    return total;
}

int countOf(const Cursor &c, const QString &condition, const EvalContext *ctx)
{
    if (condition.trimmed().isEmpty())
        return c.count();
    const Expression cond(condition);
    int n = 0;
    for (int row : c.visibleRows())
        if (cond.test(Record(c, row), ctx))
            ++n;
    return n;
}

Value evaluate(const QString &text, const Cursor *c, const EvalContext *ctx)
{
    const Expression e(text);
    return c ? e.evaluate(*c, ctx) : e.evaluate(ctx);
}

} // namespace eng
