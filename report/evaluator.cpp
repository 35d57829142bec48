#include "report/evaluator.h"

#include "engine/error.h"

#include <memory>
#include <vector>

namespace rpt {

using eng::EngineError;
using eng::Value;

namespace {

struct Node;
using NodeP = std::shared_ptr<const Node>;

struct Node {
    enum Kind { Literal, FieldRef, VarRef, Plus, Trim, AllTrim } kind;
    Value literal = {};
    int field = -1;
    QString name = {};
    NodeP a = {}, b = {};
};

Value evalNode(const Node &n, const eng::Record *row, const Variables &vars, const eng::FieldList &fields)
{
    switch (n.kind) {
    case Node::Literal:
        return n.literal;
    case Node::FieldRef:
        if (!row)
            return fields[n.field].blank();
        return row->value(n.field);
    case Node::VarRef: {
        const Value *v = vars.find(n.name);
        if (!v)
            throw EngineError(eng::ErrVariableNotFound, QStringLiteral("변수 %1 을(를) 찾을 수 없습니다").arg(n.name), n.name);
        return *v;
    }
    case Node::Trim:
    case Node::AllTrim: {
        const Value v = evalNode(*n.a, row, vars, fields);
        if (!v.isText())
            throw EngineError(eng::ErrDataType, QStringLiteral("TRIM 에 문자가 아닌 값"), n.name);
        QString s = v.toText();
        if (n.kind == Node::AllTrim)
            return Value(s.trimmed());
        while (!s.isEmpty() && s.back() == u' ')
            s.chop(1);
        return Value(s);
    }
    case Node::Plus: {
        const Value x = evalNode(*n.a, row, vars, fields);
        const Value y = evalNode(*n.b, row, vars, fields);
        if (x.isText() && y.isText())
            return Value(x.toText() + y.toText());
        if (x.isNumber() && y.isNumber())
            return Value(x.toNumber() + y.toNumber());
        throw EngineError(eng::ErrDataType, QStringLiteral("+ 의 두 값의 형이 맞지 않습니다"), n.name);
    }
    }
    return {};
}

class Parser {
public:
    Parser(const QString &text, const eng::FieldList &fields) : m_s(text), m_fields(fields) {}

    NodeP parse()
    {
        NodeP n = sum();
        skipBlanks();
        if (m_i < m_s.size())
            fail(QStringLiteral("알 수 없는 문자 '%1'").arg(m_s.at(m_i)));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw EngineError(eng::ErrSyntax, QStringLiteral("식의 문법 오류: %1 (%2)").arg(why, m_s), m_s);
    }
    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    NodeP sum()
    {
        NodeP left = term();
        for (;;) {
            skipBlanks();
            if (m_i < m_s.size() && m_s.at(m_i) == u'+') {
                ++m_i;
                auto n = std::make_shared<Node>(Node{Node::Plus, {}, -1, m_s, left, term()});
                left = n;
            } else {
                return left;
            }
        }
    }

    NodeP term()
    {
        skipBlanks();
        if (m_i >= m_s.size())
            fail(QStringLiteral("식이 끝났습니다"));
        const QChar c = m_s.at(m_i);
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = m_s.indexOf(close, m_i + 1);
            if (end < 0)
                fail(QStringLiteral("닫히지 않은 문자열"));
            Node n{Node::Literal, Value(m_s.mid(m_i + 1, end - m_i - 1))};
            m_i = end + 1;
            return std::make_shared<Node>(n);
        }
        if (c == u'(') {
            ++m_i;
            NodeP n = sum();
            skipBlanks();
            if (m_i >= m_s.size() || m_s.at(m_i) != u')')
                fail(QStringLiteral("')' 가 없습니다"));
            ++m_i;
            return n;
        }
        if (c.isDigit() || c == u'.' || c == u'-') {
            qsizetype j = m_i + 1;
            while (j < m_s.size() && (m_s.at(j).isDigit() || m_s.at(j) == u'.'))
                ++j;
            bool ok = false;
            const double v = m_s.mid(m_i, j - m_i).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("숫자가 아닙니다"));
            m_i = j;
            return std::make_shared<Node>(Node{Node::Literal, Value(v)});
        }
        if (!isNameChar(c))
            fail(QStringLiteral("알 수 없는 문자 '%1'").arg(c));
        QString name = readName();
        skipBlanks();
        if (m_i < m_s.size() && m_s.at(m_i) == u'.' && m_i + 1 < m_s.size() && isNameChar(m_s.at(m_i + 1))) {
            // alias.field: the alias names the driving record set.
            ++m_i;
            name = readName();
            const int f = eng::findField(m_fields, name);
            if (f < 0)
                fail(QStringLiteral("필드 %1 이(가) 없습니다").arg(name));
            return std::make_shared<Node>(Node{Node::FieldRef, {}, f, name});
        }
        if (m_i < m_s.size() && m_s.at(m_i) == u'(') {
            const QString fn = name.toUpper();
            Node::Kind k;
            if (fn == u"ALLTRIM")
                k = Node::AllTrim;
            else if (fn == u"TRIM" || fn == u"RTRIM")
                k = Node::Trim;
            else
                fail(QStringLiteral("알 수 없는 함수 %1").arg(name));
            ++m_i;
            NodeP arg = sum();
            skipBlanks();
            if (m_i >= m_s.size() || m_s.at(m_i) != u')')
                fail(QStringLiteral("')' 가 없습니다"));
            ++m_i;
            return std::make_shared<Node>(Node{k, {}, -1, m_s, arg});
        }
        const int f = eng::findField(m_fields, name);
        if (f >= 0)
            return std::make_shared<Node>(Node{Node::FieldRef, {}, f, name});
        return std::make_shared<Node>(Node{Node::VarRef, {}, -1, name});
    }

    QString readName()
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && isNameChar(m_s.at(m_i)))
            ++m_i;
        return m_s.mid(start, m_i - start);
    }

    QString m_s;
    const eng::FieldList &m_fields;
    qsizetype m_i = 0;
};

} // namespace

Evaluator::Fn SimpleEvaluator::compile(const QString &expr, const eng::FieldList &fields) const
{
    if (expr.trimmed().isEmpty())
        throw EngineError(eng::ErrSyntax, QStringLiteral("빈 식입니다"), expr);
    NodeP root = Parser(expr, fields).parse();
    // Fast paths: a bare field or variable is the common case.
    if (root->kind == Node::FieldRef) {
        const int f = root->field;
        const Value blank = fields[f].blank();
        return [f, blank](const eng::Record *row, const Variables &) { return row ? row->value(f) : blank; };
    }
    return [root, fields](const eng::Record *row, const Variables &vars) { return evalNode(*root, row, vars, fields); };
}

const Evaluator &defaultEvaluator()
{
    static const SimpleEvaluator e;
    return e;
}

} // namespace rpt
