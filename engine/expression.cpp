/*
 * Turns the text of a dBase-style expression into a tree and evaluates it against a cursor row,
 * the caller's variables and other work areas. The Expression constructor runs the lexer and the
 * recursive-descent parser once, so syntax errors, unknown functions and wrong argument counts
 * surface there and not during a row loop. Each evaluation sets up a small Evaluator with the
 * text, cursor, row and context and walks the tree, while functions fetch their arguments through
 * Args. Failures are thrown as EngineError with the expression text attached. The free functions
 * at the end bind parsed expressions to cursor filters, orders, searches, sums and counts.
 */
#include "engine/expression.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/expression_eval.h"
#include "engine/work_areas.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace eng {

// ---------------------------------------------------------------- contexts

std::optional<Value> EvalContext::variable(const QString &) const
{
    // An empty result means "not known here"; the evaluator then throws its own not-found error,
    // so a context need not throw.
    return std::nullopt;
}

const Cursor *EvalContext::cursorByAlias(const QString &) const
{
    // Null sends Evaluator::aliasCursor on to compare the alias with the name of the cursor being
    // evaluated.
    return nullptr;
}

// The work areas are kept as a plain pointer, so they must outlive the context; null is allowed
// and means that no alias resolves through it.
BasicContext::BasicContext(const WorkAreas *areas, Lookup globals)
    : m_areas(areas)
    , m_globals(std::move(globals))
{
}

void BasicContext::set(const QString &name, const Value &v)
{
    // Keys are stored trimmed and in upper case, so a later set() of "Qty" replaces an earlier
    // "QTY".
    m_vars.insert(name.trimmed().toUpper(), v);
}

std::optional<Value> BasicContext::variable(const QString &name) const
{
    // Only the case is folded here; names that come from the lexer contain no blanks to trim.
    auto it = m_vars.constFind(name.toUpper());
    if (it != m_vars.constEnd())
        return *it;
    // Globals are asked last, so a value given with set() hides a global of the same name. They
    // get the name as written, not in upper case.
    if (m_globals)
        return m_globals(name);
    return std::nullopt;
}

const Cursor *BasicContext::cursorByAlias(const QString &alias) const
{
    return m_areas ? m_areas->find(alias) : nullptr;
}

using namespace expr;

namespace {

// ---------------------------------------------------------------- lexer

enum class Tok { End, Number, String, Date, Name, Op, LParen, RParen, Comma, Dot, Arrow, True, False, Null };

// One lexical unit. pos is the zero-based offset of its first character, from which the parser's
// error messages are built.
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

// Cuts the text into tokens in one pass. Each branch of run() leaves m_i just past what it
// consumed, so the loop moves forward until the end or throws.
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
                // The closing End token lets the parser look at the current token without a bounds
                // check.
                out.push_back(t);
                return out;
            }
            const QChar c = m_s[m_i];
            // A point followed by a digit starts a number, so .5 is 0.5; this test must come
            // before the one that treats a point as a dotted word or alias separator.
            if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
                number(t);
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
                // A string that opens with [ closes with ]; the other two close with the same mark
                // that opened them.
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
                // These four words are reserved even without dots, so a field called OR cannot be
                // read by its bare name. T and F without dots stay ordinary names.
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
        // Positions are counted from zero inside and shown from one.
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
            // With 1.5 the point is taken, but in 1.AND.x it is left, giving the number 1 followed
            // by the operator.
            ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit())
                ++m_i;
        }
        if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('e') || m_s[m_i] == QLatin1Char('E'))) {
            int j = m_i + 1;
            if (j < m_s.size() && (m_s[j] == QLatin1Char('+') || m_s[j] == QLatin1Char('-')))
                ++j;
            // The exponent is consumed only if a digit follows, so 2E3 is 2000, while in 2E the
            // letter stays behind as a name and the parser then rejects it.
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
        // There is no escape or doubled quote: the first closing mark ends the string. Text that
        // contains one kind of quote has to be written inside another kind.
        const int end = m_s.indexOf(close, m_i);
        if (end < 0)
            fail(QStringLiteral("따옴표가 닫히지 않았습니다"), start);
        t.type = Tok::String;
        t.value = Value(m_s.mid(m_i, end - m_i));
        m_i = end + 1;
    }

    // {^yyyy-mm-dd}, {^yyyy-mm-dd hh:mm:ss} (a date-time), and the empty
    // {}, {/  /}, {.  .} (date) and {/:} (date-time).
    void dateLiteral(Token &t)
    {
        const int start = m_i;
        const int end = m_s.indexOf(QLatin1Char('}'), m_i);
        if (end < 0)
            fail(QStringLiteral("날짜 상수가 닫히지 않았습니다"), start);
        // Trimming first is what lets the usual blank form {  /  /  } match the "/  /" test below.
        QString body = m_s.mid(m_i + 1, end - m_i - 1).trimmed();
        m_i = end + 1;
        t.type = Tok::Date;
        if (body.isEmpty() || body == QLatin1String("/  /") || body == QLatin1String(".  .")) {
            // The empty literals keep their type: this one is an empty date, the one below an
            // empty date-time, and the operators treat the two types differently.
            t.value = Value(QDate());
            return;
        }
        if (body == QLatin1String("/:") || body == QLatin1String(".:")) {
            t.value = Value(QDateTime());
            return;
        }
        // A colon alone decides that this is a date-time. The text goes on with its caret, whereas
        // the date path below strips it first.
        if (body.contains(QLatin1Char(':'))) {
            const QDateTime dt = parseDateTimeText(body);
            if (!dt.isValid())
                fail(QStringLiteral("일시 상수가 잘못되었습니다"), start);
            t.value = Value(dt);
            return;
        }
        if (body.startsWith(QLatin1Char('^')))
            body = body.mid(1).trimmed();
        const QDate d = parseDateText(body);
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
            // The closing point is required, and the bounds test comes first so that the lookup
            // stays inside the text. It also makes the order of the words irrelevant: .NOT. does
            // not match N, because an O stands where the point should be.
            if (i + 1 + n < m_s.size() && m_s[i + 1 + n] == QLatin1Char('.') &&
                m_s.mid(i + 1, n).compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
                if (word)
                    *word = QLatin1String(w);
                return true;
            }
        }
        return false;
    }

    // Reads a point that starts no number: either a complete dotted word, or a single point
    // between an alias and a field, as in cust.name.
    void dotWord(Token &t)
    {
        QString w;
        if (!startsDotWord(m_i, &w)) {
            t.type = Tok::Dot;
            ++m_i;
            return;
        }
        // The two enclosing points are skipped along with the word: 5 characters for .AND.
        m_i += int(w.size()) + 2;
        if (w == QLatin1String("T") || w == QLatin1String("Y")) {
            t.type = Tok::True;
        } else if (w == QLatin1String("F") || w == QLatin1String("N")) {
            t.type = Tok::False;
        } else if (w == QLatin1String("NULL")) {
            t.type = Tok::Null;
        } else {
            t.type = Tok::Op;
            // The word comes from the table in upper case, which is the spelling Parser::isOp
            // compares with.
            t.text = w;
        }
    }

    // Folds alternative spellings into one, so the parser's operator tables need a single entry
    // for each: != and # become <>, ** becomes ^, and a lone ! becomes NOT.
    void op(Token &t)
    {
        const QChar c = m_s[m_i];
        // At the end of the text the lookahead is a null character, which matches none of the
        // second characters tested below.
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
        // The arrow is recognised before the minus sign, so cust->name is read as an alias and a
        // field.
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

    // A reference, not a copy: the text must outlive the lexer. Expression passes its own m_text
    // member.
    const QString &m_s;
    int m_i = 0;
};

// ---------------------------------------------------------------- parser

class Parser {
public:
    Parser(const QString &text, std::vector<Token> toks) : m_text(text), m_t(std::move(toks)) {}

    std::unique_ptr<Node> run()
    {
        // Blank text is an error here, so callers for whom an empty condition means "none" have to
        // test for it before parsing.
        if (peek().type == Tok::End)
            fail(QStringLiteral("식이 비어 있습니다"));
        auto n = orExpr();
        // Whatever the grammar could not use ends up here, for example the second = in a = b = c
        // or a surplus closing parenthesis.
        if (peek().type != Tok::End)
            fail(QStringLiteral("여기서 식이 끝나야 합니다"));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw EngineError(ErrSyntax, QStringLiteral("식의 %1 번째 글자에서 %2: %3").arg(peek().pos + 1).arg(why, m_text), m_text);
    }
    // The index stays in range because the list ends with End and take() is called only after
    // another token type has been seen.
    const Token &peek() const { return m_t[m_p]; }
    Token take() { return m_t[m_p++]; }
    bool isOp(const char *s) const { return peek().type == Tok::Op && peek().text == QLatin1String(s); }

    // One level of nesting for as long as it lives.
    class Nest {
    public:
        explicit Nest(Parser &p) : m_p(p)
        {
            // Bounds the recursion of the parser, so deeply nested input ends in a syntax error
            // and not in a stack overflow. When fail() throws here the destructor does not run and
            // the count stays raised, but the parse is abandoned at that point.
            if (++m_p.m_depth > kMaxNesting)
                m_p.fail(QStringLiteral("식이 %1 단계보다 깊게 겹쳐 있습니다").arg(kMaxNesting));
        }
        ~Nest() { --m_p.m_depth; }
        Nest(const Nest &) = delete;
        Nest &operator=(const Nest &) = delete;

    private:
        Parser &m_p;
    };

    static std::unique_ptr<Node> unary(Op op, std::unique_ptr<Node> a)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->kids.push_back(std::move(a));
        return n;
    }

    // operand { op operand }: one flat chain node, however long, so that a
    // sum of thousands of terms is no deeper than one of two.
    template <size_t N, class Next>
    std::unique_ptr<Node> chain(const std::pair<const char *, Op> (&ops)[N], Next next, bool once = false)
    {
        // next is the level that binds one step tighter. Operands are collected from left to
        // right, and the evaluator applies them in that order, so 10 - 4 - 3 is 3.
        auto first = (this->*next)();
        std::unique_ptr<Node> c;
        for (;;) {
            const std::pair<const char *, Op> *hit = nullptr;
            for (const auto &o : ops)
                if (isOp(o.first))
                    hit = &o;
            if (!hit)
                break;
            take();
            // The chain node is made only when a first operator turns up; until then the operand
            // is kept on its own.
            if (!c) {
                c = std::make_unique<Node>();
                c->kind = Node::Kind::Chain;
                c->kids.push_back(std::move(first));
            }
            // ops[i] stands between kids[i] and kids[i + 1], so there is one more operand than
            // operators. Evaluator::chain relies on this.
            c->ops.push_back(hit->second);
            c->kids.push_back((this->*next)());
            if (once)
                break;
        }
        // A lone operand is returned as it is, so passing through all the precedence levels adds
        // no depth to the tree for a plain field or constant.
        return c ? std::move(c) : std::move(first);
    }

    // Top of the precedence ladder, and the entry for parentheses and function arguments. From
    // loosest to tightest the levels are OR, AND, NOT, comparison, sums, products, power, sign and
    // primary.
    std::unique_ptr<Node> orExpr()
    {
        static const std::pair<const char *, Op> ops[] = {{"OR", Op::Or}};
        return chain(ops, &Parser::andExpr);
    }
    std::unique_ptr<Node> andExpr()
    {
        static const std::pair<const char *, Op> ops[] = {{"AND", Op::And}};
        return chain(ops, &Parser::notExpr);
    }
    // NOT sits above the comparison, so NOT a = b negates the whole comparison. Repeated NOTs
    // recurse, which is why each one counts as a nesting level.
    std::unique_ptr<Node> notExpr()
    {
        if (isOp("NOT")) {
            const Nest nest(*this);
            take();
            return unary(Op::Not, notExpr());
        }
        return comparison();
    }
    std::unique_ptr<Node> comparison()
    {
        // One comparison: a = b = c is not a condition of the language.
        static const std::pair<const char *, Op> ops[] = {{"=", Op::Eq}, {"==", Op::ExactEq}, {"<>", Op::Ne},
                                                          {"<", Op::Lt}, {">", Op::Gt},      {"<=", Op::Le},
                                                          {">=", Op::Ge}, {"$", Op::Contains}};
        return chain(ops, &Parser::additive, true);
    }
    std::unique_ptr<Node> additive()
    {
        static const std::pair<const char *, Op> ops[] = {{"+", Op::Add}, {"-", Op::Sub}};
        return chain(ops, &Parser::multiplicative);
    }
    std::unique_ptr<Node> multiplicative()
    {
        static const std::pair<const char *, Op> ops[] = {{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}};
        return chain(ops, &Parser::power);
    }
    // Powers group from the left, so 2^3^2 is (2^3)^2, or 64. The sign is read one level below and
    // binds tighter, so -2^2 is 4.
    std::unique_ptr<Node> power()
    {
        static const std::pair<const char *, Op> ops[] = {{"^", Op::Pow}};
        return chain(ops, &Parser::signExpr);
    }
    std::unique_ptr<Node> signExpr()
    {
        if (isOp("-") || isOp("+") || isOp("NOT")) { // NOT: !x inside arithmetic, e.g. a = !b
            const Nest nest(*this);
            const Token t = take();
            // A plus sign makes no node, so its operand is not checked for being a number.
            if (t.text == QLatin1String("+"))
                return signExpr();
            return unary(t.text == QLatin1String("-") ? Op::Neg : Op::Not, signExpr());
        }
        return primary();
    }
    // Reads a single value. Every way of starting one is listed here, so a missing operand, as in
    // "a +", ends in the default branch.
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
            // A bare null needs some type, and logical is the one chosen; conditions treat the
            // result as false.
            return lit(Value::nullOf(Value::Type::Logical));
        case Tok::LParen: {
            const Nest nest(*this);
            take();
            // Parentheses leave no node of their own; they survive only in the shape of the tree.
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
    // What follows the name decides its meaning: a parenthesis makes a call, a point or arrow a
    // qualified field, and anything else a name resolved at evaluation.
    std::unique_ptr<Node> name()
    {
        const Token t = take();
        auto n = std::make_unique<Node>();
        if (peek().type == Tok::LParen) {
            const Nest nest(*this);
            take();
            n->kind = Node::Kind::Call;
            // Functions are bound while parsing, so an unknown one is reported even if it stands
            // in a part that evaluation would skip.
            n->fn = findFunction(t.text.toUpper());
            if (!n->fn)
                throw EngineError(ErrSyntax, QStringLiteral("함수 %1() 은(는) 지원하지 않습니다: %2").arg(t.text, m_text), m_text);
            if (peek().type != Tok::RParen) {
                for (;;) {
                    // Each argument is a full expression and cannot be left out: two commas in a
                    // row, or one before the closing parenthesis, fail in primary().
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
            // Checked once here, so an implementation can count on its required arguments and
            // needs Args::has only for the optional ones.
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
            // The prefix M names a variable and bypasses the fields, which is how a variable
            // hidden by a field of the same name is reached. It also means that an alias M cannot
            // be used as a prefix.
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
        // The parser knows no cursor, so whether this is a field or a variable is settled for each
        // evaluation.
        n->kind = Node::Kind::Name;
        n->name = t.text;
        return n;
    }

    const QString &m_text;
    std::vector<Token> m_t;
    size_t m_p = 0;
    int m_depth = 0;
};

} // namespace

// ---------------------------------------------------------------- helpers

namespace expr {

// The engine's longest text (its "string too long" limit).
constexpr qint64 kMaxText = 16777184;

// Tree levels one nesting level can hold (the chains of or, and, a
// comparison, sums, products and powers, and the node itself): the
// evaluator's own bound, so no tree can take it deeper than the parser lets.
constexpr int kMaxTreeDepth = 8 * (kMaxNesting + 1);

// Converts by cutting toward zero, so 2.9 gives 2 and -2.9 gives -2. Values beyond the range stop
// at its ends and NaN gives 0, because a plain cast of either is undefined in C++.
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

qint64 dayCount(double n)
{
    if (!(n == n))
        return 0;
    // The fraction is dropped, so adding 1.9 days adds one. The clamp comes before the cast, which
    // would be undefined for a huge double.
    return qint64(std::clamp(n, -4.0e6, 4.0e6));
}

qint64 checkedLength(double n, const QString &text)
{
    // Written as a negation so that NaN is refused too. A length of 16777184 passes and 16777185
    // throws; a negative one becomes 0 below.
    if (!(n <= double(kMaxText)))
        throw EngineError(ErrNumericOverflow, QStringLiteral("문자열이 너무 깁니다: %1").arg(text), text);
    return n < 0 ? 0 : qint64(n);
}

// Does not return, and callers depend on that: several of them end with this call and no return
// value after it.
void typeError(const QString &what, const QString &text)
{
    throw EngineError(ErrDataType, QStringLiteral("연산자나 함수에 맞지 않는 형식입니다 (%1): %2").arg(what, text), text);
}

namespace {
bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
} // namespace

QByteArray bytesOf(const QString &s)
{
    // Pure ASCII is the same in both encodings, so the common case skips the conversion.
    return isAscii(s) ? s.toLatin1() : cp949::encode(s);
}

QString textOf(const QByteArray &b)
{
    // The first byte of 0x80 or above sends the whole text through the CP949 decoder; a text
    // without one is plain ASCII.
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return cp949::decodeKeepingBytes(b);
    return QString::fromLatin1(b);
}

int byteLen(const QString &s)
{
    // Lengths count CP949 bytes, not QString characters; the two agree only while the text is
    // ASCII.
    return isAscii(s) ? int(s.size()) : cp949::width(s);
}

// Removes the space character only, unlike QString::trimmed, which would also take tabs and line
// ends.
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

namespace {
// a compared to b with exact comparison off: a is taken up to b's length
// (blank-padded when shorter). Result <0, 0, >0 in CP949 byte order.
int compareTextOff(const QString &a, const QString &b)
{
    // The cut is made in bytes, not characters. 'ABC' = 'AB' is true because only two bytes of the
    // left are compared, but 'AB' = 'ABC' is false because the left is padded to 'AB '. With an
    // empty right side nothing is compared, so any text equals it.
    const QByteArray ab = bytesOf(a), bb = bytesOf(b);
    QByteArray left = ab.left(bb.size());
    if (left.size() < bb.size())
        left.append(QByteArray(bb.size() - left.size(), ' '));
    return std::memcmp(left.constData(), bb.constData(), size_t(bb.size()));
}

int compareTextExact(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    return cp949::compare(a, b);
}
} // namespace

// Gives a negative, zero or positive result, and exact matters for text only. Nulls have to be
// dealt with by the caller, as apply() does.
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
            // An empty date ranks below every real one and equals another empty date.
            const qint64 jx = x.isValid() ? x.toJulianDay() : std::numeric_limits<qint64>::min();
            const qint64 jy = y.isValid() ? y.toJulianDay() : std::numeric_limits<qint64>::min();
            return jx < jy ? -1 : (jx > jy ? 1 : 0);
        }
        // If either side has a time, both are compared as date-times, to the millisecond.
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        const qint64 mx = x.isValid() ? x.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const qint64 my = y.isValid() ? y.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        return mx < my ? -1 : (mx > my ? 1 : 0);
    }
    if (a.isLogical() && b.isLogical())
        return int(a.toBool()) - int(b.toBool());
    typeError(QStringLiteral("%1 와(과) %2 비교").arg(QLatin1String(typeName(a.type())), QLatin1String(typeName(b.type()))), text);
}

Value nullLogical()
{
    return Value::nullOf(Value::Type::Logical);
}

// ---------------------------------------------------------------- arguments

void Args::typeError() const
{
    // Names the function in the error, so an implementation need not pass its own name.
    expr::typeError(QLatin1String(m_call.fn->name), m_ev.text);
}

double Args::number(size_t i) const
{
    const Value v = value(i);
    if (!v.isNumber())
        typeError();
    return v.toNumber();
}

int Args::integer(size_t i) const
{
    return toInt(number(i));
}

QString Args::text(size_t i) const
{
    const Value v = value(i);
    if (!v.isText())
        typeError();
    return v.toText();
}

// Accepts a date-time as well and keeps its day; dateTime() below is strict and refuses a plain
// date.
QDate Args::date(size_t i) const
{
    const Value v = value(i);
    if (!v.isDate() && !v.isDateTime())
        typeError();
    return v.toDate();
}

QDateTime Args::dateTime(size_t i) const
{
    const Value v = value(i);
    if (!v.isDateTime())
        typeError();
    return v.toDateTime();
}

const Cursor *Args::cursor(size_t i) const
{
    // Without the argument the function works on the cursor of the evaluation, which is null when
    // the expression is evaluated without one.
    if (!has(i))
        return m_ev.cur;
    const Value a = value(i);
    if (!a.isText())
        typeError();
    // The alias is a text value, so it can be computed; blanks around it are dropped before the
    // lookup.
    const Cursor *c = m_ev.aliasCursor(a.toText().trimmed());
    if (!c)
        throw EngineError(ErrAliasNotFound, QStringLiteral("별칭 %1 이(가) 없습니다: %2").arg(a.toText(), m_ev.text), m_ev.text);
    return c;
}

qint64 Args::length(double n) const
{
    return checkedLength(n, m_ev.text);
}

// ---------------------------------------------------------------- evaluation

namespace {
double num(const Value &v, const QString &what, const QString &text)
{
    if (!v.isNumber())
        typeError(what, text);
    return v.toNumber();
}

bool logical(const Value &v, const char *op, const QString &text)
{
    if (!v.isLogical())
        typeError(QLatin1String(op), text);
    return v.toBool();
}

// Milliseconds for a number of seconds added to a date-time.
qint64 msecsOf(double seconds)
{
    if (!(seconds == seconds))
        return 0;
    // Rounded to whole milliseconds, so 1.5 seconds are 1500. The limit of 3.5e11 seconds is about
    // four million days, close to the one in dayCount, and keeps the product well inside 64 bits.
    return qint64(std::llround(std::clamp(seconds, -3.5e11, 3.5e11) * 1000.0));
}

Value addSeconds(const QDateTime &t, double seconds)
{
    // An empty date-time stays empty whatever is added to it.
    return Value(t.isValid() ? t.addMSecs(msecsOf(seconds)) : QDateTime());
}

Value textResult(const QString &s)
{
    // Joining two texts can bring the halves of one character together: the bytes 176 and 161 (B0
    // A1) make 가.
    return Value(cp949::rejoin(s));
}

// a op b for every operator but .AND. and .OR.
Value apply(Op op, const Value &a, const Value &b, const QString &text)
{
    switch (op) {
    case Op::Eq: case Op::ExactEq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: {
        if (a.isNull() || b.isNull())
            return nullLogical();
        const int c = compareValues(a, b, text, op == Op::ExactEq);
        switch (op) {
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
        if (!a.isText() || !b.isText())
            typeError(QStringLiteral("$"), text);
        const QString x = a.toText();
        // An empty text is contained in nothing, although QString::contains would say that it is.
        return Value(!x.isEmpty() && b.toText().contains(x));
    }
    default:
        break;
    }
    // The null operand itself is the result, the left one if both are null. This comes before the
    // type checks, so null plus a text is no type error.
    if (a.isNull() || b.isNull())
        return a.isNull() ? a : b;
    switch (op) {
    case Op::Add:
        if (a.isText() && b.isText()) {
            // Tested before joining, so an oversized result is refused without being built.
            checkedLength(double(a.toText().size()) + double(b.toText().size()), text);
            return textResult(a.toText() + b.toText());
        }
        if (a.isNumber() && b.isNumber())
            return Value(a.toNumber() + b.toNumber());
        // A date moves by whole days; an empty date stays empty.
        if (a.isDate() && b.isNumber())
            return Value(a.toDate().isValid() ? a.toDate().addDays(dayCount(b.toNumber())) : QDate());
        if (a.isNumber() && b.isDate())
            return Value(b.toDate().isValid() ? b.toDate().addDays(dayCount(a.toNumber())) : QDate());
        // A date-time and a number of seconds.
        if (a.isDateTime() && b.isNumber())
            return addSeconds(a.toDateTime(), b.toNumber());
        if (a.isNumber() && b.isDateTime())
            return addSeconds(b.toDateTime(), a.toNumber());
        typeError(QStringLiteral("+"), text);
    case Op::Sub:
        if (a.isText() && b.isText()) {
            // Trailing blanks of the left move to the end.
            const QString l = a.toText();
            const QString t = rtrim(l);
            // The total length is kept: 'AB  ' - 'CD' gives 'ABCD  '.
            return textResult(t + b.toText() + QString(l.size() - t.size(), QLatin1Char(' ')));
        }
        if (a.isNumber() && b.isNumber())
            return Value(a.toNumber() - b.toNumber());
        if (a.isDate() && b.isNumber())
            return Value(a.toDate().isValid() ? a.toDate().addDays(-dayCount(b.toNumber())) : QDate());
        if (a.isDate() && b.isDate()) {
            // With an empty date on either side the difference is 0, not an error.
            if (!a.toDate().isValid() || !b.toDate().isValid())
                return Value(0.0);
            // daysTo counts from b to a, so the result is positive when the left date is the later
            // one.
            return Value(double(b.toDate().daysTo(a.toDate())));
        }
        if (a.isDateTime() && b.isNumber())
            return addSeconds(a.toDateTime(), -b.toNumber());
        if (a.isDateTime() && b.isDateTime()) { // seconds between
            if (!a.toDateTime().isValid() || !b.toDateTime().isValid())
                return Value(0.0);
            return Value(double(b.toDateTime().msecsTo(a.toDateTime())) / 1000.0);
        }
        typeError(QStringLiteral("-"), text);
    default: {
        const double x = num(a, QStringLiteral("산술 연산"), text), y = num(b, QStringLiteral("산술 연산"), text);
        switch (op) {
        case Op::Mul: return Value(x * y);
        case Op::Div:
        case Op::Mod:
            // Tested before either operation, since the remainder is also computed from a
            // quotient.
            if (y == 0.0)
                throw EngineError(ErrNumericOverflow, QStringLiteral("0 으로 나눌 수 없습니다: %1").arg(text), text);
            if (op == Op::Div)
                return Value(x / y);
            // Rounding the quotient down gives the result the sign of the divisor: -7 % 3 is -7 -
            // 3 * (-3) = 2, and 7 % -3 is -2.
            return Value(x - y * std::floor(x / y));
        case Op::Pow: return Value(std::pow(x, y));
        default: break;
        }
    }
    }
    typeError(QStringLiteral("연산자"), text);
}
} // namespace

Value Evaluator::eval(const Node &n) const
{
    // The test stands before the increment, so a throw here leaves the count balanced.
    if (depth >= kMaxTreeDepth)
        throw EngineError(ErrSyntax, QStringLiteral("식이 %1 단계보다 깊게 겹쳐 있습니다: %2").arg(kMaxNesting).arg(text), text);
    ++depth;
    // Brings the depth back on every way out, including an exception from a subexpression.
    struct Leave {
        int &d;
        ~Leave() { --d; }
    } leave{depth};
    switch (n.kind) {
    case Node::Kind::Literal: return n.literal;
    case Node::Kind::Name: return name(n);
    case Node::Kind::Qualified: return qualified(n);
    case Node::Kind::Variable: return variable(n);
    case Node::Kind::Unary: return unary(n);
    case Node::Kind::Chain: return chain(n);
    case Node::Kind::Call: return call(n);
    }
    return {};
}

const Cursor *Evaluator::aliasCursor(const QString &alias) const
{
    // The context is asked first, so a work area it finds wins over the evaluation's own cursor
    // when both answer to the alias.
    if (ctx)
        if (const Cursor *c = ctx->cursorByAlias(alias))
            return c;
    if (cur && cur->name().compare(alias, Qt::CaseInsensitive) == 0)
        return cur;
    return nullptr;
}

namespace {
Value fieldOf(const Cursor &c, int r, int idx)
{
    // A negative row means that there is no current record; the field then reads as its blank
    // value.
    if (r < 0)
        return c.fields()[idx].blank();
    return c.valueAt(r, idx);
}
} // namespace

Value Evaluator::name(const Node &n) const
{
    if (cur) {
        int idx;
        // Saves the search by name for every row of a loop. The result is kept in the node and
        // holds while both the cursor and its field array are the same; "no such field" is kept as
        // well. Since evaluation writes to the tree here, one Expression must not be evaluated by
        // two threads at once.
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
    // Reached only when the cursor has no such field, so a field hides a variable of the same
    // name.
    if (ctx)
        if (auto v = ctx->variable(n.name))
            return *v;
    // With a cursor the name could have been either, so the field error is used; without one only
    // a variable was possible.
    if (cur)
        throw EngineError(ErrFieldNotFound, QStringLiteral("필드나 변수 %1 이(가) 없습니다 (%2): %3").arg(n.name, cur->name(), text), text);
    throw EngineError(ErrVariableNotFound, QStringLiteral("변수 %1 이(가) 없습니다: %2").arg(n.name, text), text);
}

Value Evaluator::qualified(const Node &n) const
{
    const Cursor *c = aliasCursor(n.alias);
    if (!c)
        throw EngineError(ErrAliasNotFound, QStringLiteral("별칭 %1 이(가) 없습니다: %2").arg(n.alias, text), text);
    const int idx = c->fieldIndex(n.name);
    if (idx < 0)
        throw EngineError(ErrFieldNotFound, QStringLiteral("필드 %1 이(가) %2 에 없습니다: %3").arg(n.name, n.alias, text), text);
    // The alias may belong to a cursor other than the evaluation's, so the row is asked for that
    // cursor and not taken from row.
    return fieldOf(*c, rowIn(*c), idx);
}

Value Evaluator::variable(const Node &n) const
{
    if (ctx)
        if (auto v = ctx->variable(n.name))
            return *v;
    // Does not fall back to a field: the M prefix asked for a variable.
    throw EngineError(ErrVariableNotFound, QStringLiteral("변수 %1 이(가) 없습니다: %2").arg(n.name, text), text);
}

Value Evaluator::unary(const Node &n) const
{
    const Value a = eval(*n.kids[0]);
    if (n.op == Op::Not) {
        // The negation of an unknown is unknown, so null stays null.
        if (a.isNull())
            return nullLogical();
        return Value(!logical(a, ".NOT.", text));
    }
    if (a.isNull())
        return a;
    return Value(-num(a, QStringLiteral("-"), text));
}

Value Evaluator::chain(const Node &n) const
{
    Value acc = eval(*n.kids[0]);
    for (size_t i = 0; i < n.ops.size(); ++i) {
        const Op op = n.ops[i];
        if (op != Op::And && op != Op::Or) {
            // The result so far becomes the left operand. Both sides are evaluated here even if
            // one is null.
            acc = apply(op, acc, eval(*n.kids[i + 1]), text);
            continue;
        }
        // Left to right with the engine's short cut: a decided operand ends
        // the chain (a chain holds one of the two only).
        const bool isAnd = op == Op::And;
        const char *spelled = isAnd ? ".AND." : ".OR.";
        // False decides .AND. and true decides .OR., so the rest is not evaluated and cannot raise
        // errors. A null decides nothing, and the right side is still looked at.
        if (!acc.isNull() && logical(acc, spelled, text) != isAnd)
            return Value(!isAnd);
        const Value b = eval(*n.kids[i + 1]);
        // A deciding right side wins over a null on the left: null .AND. .F. is false, while null
        // .AND. .T. is null.
        if (!b.isNull() && logical(b, spelled, text) != isAnd)
            return Value(!isAnd);
        acc = (acc.isNull() || b.isNull()) ? nullLogical() : Value(isAnd);
    }
    return acc;
}

Value Evaluator::call(const Node &n) const
{
    // The function receives the evaluator and the call node and asks for its arguments by index.
    Value v = n.fn->impl(Args(*this, n));
    // Bytes a function left apart (CHR(176)) join the characters they make.
    if (v.isText() && cp949::hasByteEscape(v.toText()))
        v = textResult(v.toText());
    return v;
}

} // namespace expr

// ---------------------------------------------------------------- Expression

Expression::Expression(const QString &text)
    : m_text(text)
{
    // Lexer and parser refer to the text by reference, so they get the member and not the
    // parameter. If either throws, no Expression comes into being.
    Lexer lex(m_text);
    Parser p(m_text, lex.run());
    m_root = p.run();
}

// Defined where the node type is complete, which unique_ptr needs to delete the tree.
Expression::~Expression() = default;

Value Expression::eval(const Cursor *c, int row, const EvalContext *ctx) const
{
    // A fresh Evaluator for each call, so the depth count does not carry over from one evaluation
    // to the next.
    const Evaluator e{m_text, c, row, ctx};
    return e.eval(*m_root);
}

Value Expression::evaluate(const Record &rec, const EvalContext *ctx) const
{
    // Record numbers start at 1 and rows at 0, so record 1 is row 0.
    return eval(&rec.cursor(), rec.recno() - 1, ctx);
}

Value Expression::evaluate(const Cursor &c, const EvalContext *ctx) const
{
    return eval(&c, c.currentRow(), ctx);
}

Value Expression::evaluate(const EvalContext *ctx) const
{
    // With no cursor, bare names can come only from the context, and row -1 stands for no record.
    return eval(nullptr, -1, ctx);
}

static bool asCondition(const Value &v, const QString &text)
{
    // A null condition counts as not met, so a filter drops such a row.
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
    // Parsed once and shared by the copies of the predicate. A syntax error therefore shows when
    // the predicate is made, not at the first row. The context is held as a bare pointer and must
    // outlive the predicate.
    auto e = std::make_shared<const Expression>(condition);
    return [e, ctx](const Record &r) { return e->test(r, ctx); };
}

Cursor::KeyFn makeKey(const QString &keyExpression, const EvalContext *ctx)
{
    auto e = std::make_shared<const Expression>(keyExpression);
    // Unlike the predicate, the key passes on whatever the expression gives, null included.
    return [e, ctx](const Record &r) { return e->evaluate(r, ctx); };
}

void setFilter(Cursor &c, const QString &condition, const EvalContext *ctx)
{
    if (condition.trimmed().isEmpty()) {
        c.clearFilter();
        return;
    }
    // The condition is parsed before the cursor is touched, so a bad one throws and leaves the old
    // filter in place. The cursor keeps the predicate, so ctx must live as long as the filter
    // does.
    c.setFilter(makePredicate(condition, ctx), condition);
}

void setOrder(Cursor &c, const QString &keyExpression, const EvalContext *ctx)
{
    if (keyExpression.trimmed().isEmpty()) {
        c.clearOrder();
        return;
    }
    // The same holds here: a key that does not parse leaves the current order unchanged, and ctx
    // must outlive the order.
    c.setOrder(makeKey(keyExpression, ctx), keyExpression);
}

bool locate(Cursor &c, const QString &condition, const EvalContext *ctx)
{
    // An empty condition is not special here, unlike in setFilter; it fails as a syntax error.
    return c.locate(makePredicate(condition, ctx));
}

double sumOf(const Cursor &c, const QString &expression, const QString &condition, const EvalContext *ctx)
{
    // Both expressions are parsed before the loop, so a mistake in either is reported even if
    // there are no rows.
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
        // Nulls are skipped and do not turn the total into null; with no rows or only nulls the
        // sum is 0.
        if (v.isNull())
            continue;
        // Checked for each row, because the type of the result can depend on the row.
        if (!v.isNumber())
            throw EngineError(ErrDataType, QStringLiteral("합계할 식이 숫자가 아닙니다: %1").arg(expression), expression);
        total += v.toNumber();
    }
    return total;
}

int countOf(const Cursor &c, const QString &condition, const EvalContext *ctx)
{
    // Without a condition the cursor's own count is used and no expression is parsed.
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
    // Parses the text on each call; for repeated use over many rows, keep an Expression instead.
    const Expression e(text);
    return c ? e.evaluate(*c, ctx) : e.evaluate(ctx);
}

} // namespace eng
