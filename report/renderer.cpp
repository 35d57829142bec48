/*
 * Lays a cursor's records out on pages as drawing operations, following the bands of a layout. A
 * Run first compiles the layout into band plans and drawable objects, then walks the visible rows,
 * comparing group keys to decide which footers and headers to place around each detail band. The
 * vertical position, the current page and the running totals are shared by all steps, so the order
 * of page break, accumulation, drawing and reset decides what each total shows. Errors tied to an
 * object are rethrown with the layout and object named.
 */
#include "report/renderer.h"

#include "engine/cp949.h"
#include "engine/dates.h"
#include "engine/error.h"
#include "engine/numbers.h"
#include "engine/paths.h"
#include "report/approval.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <map>
#include <optional>

namespace rpt {

using eng::EngineError;
using eng::Value;

QString formatValue(const Value &v, const QString &picture, int bytes)
{
    QString text;
    QString pic = picture;
    switch (v.type()) {
    case Value::Type::Number: {
        bool blankZero = false;
        // The @Z prefix prints zero as blank and is then removed, so "@Z 999" formats other
        // numbers with "999". A picture that still starts with @ is not a digit mask, and the
        // number gets its default display.
        if (pic.startsWith(QLatin1String("@Z"), Qt::CaseInsensitive)) {
            blankZero = true;
            pic = pic.mid(2).trimmed();
        }
        if (blankZero && v.toNumber() == 0)
            text.clear();
        else if (!pic.trimmed().isEmpty() && !pic.startsWith(u'@'))
            text = eng::picture(v.toNumber(), pic);
        else
            text = v.toDisplay();
        break;
    }
    case Value::Type::Text: {
        text = v.toText();
        // Trailing blanks are dropped so that right-aligned and centred text lines up by its
        // visible characters.
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
        if (pic.trimmed().compare(u"@!", Qt::CaseInsensitive) == 0)
            text = text.toUpper();
        break;
    }
    case Value::Type::Date:
        text = eng::dateText(v.toDate());
        break;
    default:
        text = v.toDisplay();
        break;
    }
    // The limit counts CP949 bytes, not characters: a Hangul syllable takes two, so three of them
    // measure 6 and are cut when bytes is 4. Zero means no limit.
    if (bytes > 0 && eng::cp949::width(text) > bytes)
        text = eng::cp949::decode(eng::cp949::cut(eng::cp949::encode(text), bytes));
    return text;
}

// Keeps the cause's number, program and, when there is one, its statement, and puts the layout and
// object in front of the message. Objects are numbered from 1 in the text, so index 2 reads as 객체
// 3; an index outside the layout, such as -1, leaves the object part out.
EngineError layoutError(const Layout &layout, int objectIndex, const EngineError &cause)
{
    QString what;
    if (objectIndex >= 0 && objectIndex < layout.objects.size()) {
        const ReportObject &o = layout.objects[objectIndex];
        what = QStringLiteral(", 객체 %1").arg(objectIndex + 1);
        if (!o.name.trimmed().isEmpty())
            what += u' ' + o.name.trimmed();
        what += QStringLiteral(" (%1)").arg(QLatin1String(objTypeName(o.type)));
    }
    EngineError e(cause.number(), QStringLiteral("레이아웃 %1%2: %3").arg(layout.name, what, cause.message()),
                  cause.statement().isEmpty() ? QStringLiteral("REPORT FORM %1").arg(layout.name) : cause.statement());
    e.setProgram(cause.program());
    return e;
}

namespace {

// A drawable object made ready for repeated drawing. The pointer refers into the layout's own
// object list, so the layout must stay alive and unchanged during the run; index is the position
// in that list, which differs from the position in Run::m_objs because band and report records are
// skipped there.
struct CObj {
    int index = -1;
    const ReportObject *o = nullptr;
    Evaluator::Fn fn;
    FontSpec font;
    QImage image;
    // Approval block: the caption variables of each box count, compiled on
    // first use (index n - 1).
    std::vector<std::vector<Evaluator::Fn>> captions;
};

// What is needed to place one band. Without a band record present stays false, yet the band still
// prints if it has objects, using a height taken from them.
struct BandPlan {
    bool present = false;
    double height = 0;
    std::vector<int> objs; // indexes into Run::objs
    Evaluator::Fn groupKey;
    int bandIndex = -1;    // object index of the band record, for messages
};

// The state of one rendering. The constructor compiles the whole layout, so a bad expression or
// missing picture fails before any page is started. An instance serves one call of run, which
// moves the finished document out.
class Run {
public:
    Run(const Layout &layout, const RenderOptions &opt, const eng::Cursor &cursor, const Variables &vars)
        : m_layout(layout), m_opt(opt), m_ev(opt.evaluator ? *opt.evaluator : defaultEvaluator()), m_cursor(cursor), m_vars(vars)
    {
        m_setup = layout.pageSetup();
        m_doc.layoutName = layout.name;
        m_doc.setup = m_setup;
        compile();
    }

    // Group levels are 0-based here, 0 being the outermost. With three groups and a change at
    // level 1, footers 2 and 1 close the old groups, their totals are cleared, and headers 1 and 2
    // open the new ones, while level 0 carries on.
    Document run(RowSource source)
    {
        std::vector<int> rows = m_cursor.visibleRows();
        if (source == RowSource::FirstRecord) {
            if (rows.empty())
                throw layoutError(m_layout, -1,
                                  EngineError(eng::ErrReport, QStringLiteral("인쇄할 자료가 없습니다 (%1 에 레코드가 없음)").arg(m_cursor.name())));
            // Only the first visible row is laid out in this mode, but it still passes through the
            // normal group, page and summary steps.
            rows.resize(1);
        }
        const int groups = int(m_groupHeaders.size());
        startPage();
        std::optional<eng::Record> prev;
        std::vector<Value> prevKeys(static_cast<size_t>(groups));
        for (int row : rows) {
            const eng::Record rec(m_cursor, row);
            // Set before any band of this row is placed, so a page started on its account prints
            // its header from this row.
            m_current = rec;
            std::vector<Value> keys(static_cast<size_t>(groups));
            for (int g = 0; g < groups; ++g)
                keys[size_t(g)] = evalBand(m_groupHeaders[size_t(g)], &rec);
            int changed = -1; // 0-based outermost changed level
            // The first row counts as a change at the outermost level, which opens every group;
            // there are no footers to print yet.
            if (!prev) {
                changed = 0;
            } else {
                // The search stops at the outermost difference, since a change there also ends all
                // groups inside it, even if their own keys are equal.
                for (int g = 0; g < groups; ++g)
                    if (!keys[size_t(g)].sameAs(prevKeys[size_t(g)])) {
                        changed = g;
                        break;
                    }
            }
            if (prev && changed >= 0) {
                // Footers run from the innermost group outwards and get the previous row, the last
                // one of the group they close.
                for (int g = groups - 1; g >= changed; --g)
                    placeFlowing(m_groupFooters[size_t(g)], &*prev);
                // Cleared only after the footers have printed their totals. Reset levels count
                // from 1, so a change at level 1 clears resets 2 and up and keeps reset 1.
                resetTotals([&](int reset) { return reset >= 1 && reset <= kMaxGroups && reset - 1 >= changed; });
            }
            if (changed >= 0)
                for (int g = changed; g < groups; ++g)
                    placeFlowing(m_groupHeaders[size_t(g)], &rec);
            // The page break comes first, so a row that moves to the next page
            // is counted in that page's totals, not in the one it left.
            makeRoom(m_detail);
            // Accumulating before placing makes a running total in the detail band include its own
            // row.
            accumulate(rec);
            place(m_detail, &rec);
            m_lastPrinted = rec;
            prev = rec;
            prevKeys = std::move(keys);
        }
        // The last groups have no following row to close them, so it is done here. With no rows at
        // all, no group footer prints and the summary gets no record.
        if (prev)
            for (int g = groups - 1; g >= 0; --g)
                placeFlowing(m_groupFooters[size_t(g)], &*prev);
        placeFlowing(m_summary, prev ? &*prev : nullptr);
        finishPage();
        return std::move(m_doc);
    }

private:
    // --- preparation -----------------------------------------------------
    BandPlan *planFor(BandKind kind, int group)
    {
        // Gives the plan of a band, or null when a group number lies outside 1..kMaxGroups. The
        // group lists grow on demand, which can move their elements, so the pointer is good only
        // until the next call.
        switch (kind) {
        case BandKind::Title: return &m_title;
        case BandKind::PageHeader: return &m_pageHeader;
        case BandKind::Detail: return &m_detail;
        case BandKind::PageFooter: return &m_pageFooter;
        case BandKind::Summary: return &m_summary;
        case BandKind::GroupHeader:
        case BandKind::GroupFooter: {
            auto &v = kind == BandKind::GroupHeader ? m_groupHeaders : m_groupFooters;
            if (group < 1 || group > kMaxGroups)
                return nullptr;
            if (int(v.size()) < group)
                v.resize(size_t(group));
            return &v[size_t(group - 1)];
        }
        }
        return nullptr;
    }

    // Turns the layout's records into plans in one pass, so objects may come before or after their
    // band's record. Each object's failure is reported with its index.
    void compile()
    {
        const Evaluator &ev = m_ev;
        const eng::FieldList &fields = m_cursor.fields();
        const int groups = m_layout.groupCount();
        m_groupHeaders.resize(size_t(groups));
        m_groupFooters.resize(size_t(groups));
        std::map<std::pair<int, int>, QString> groupExprs; // (kind, level) -> expr
        m_objs.reserve(size_t(m_layout.objects.size()));
        for (int i = 0; i < m_layout.objects.size(); ++i) {
            const ReportObject &o = m_layout.objects[i];
            if (o.type == ObjType::Report)
                continue;
            try {
                BandPlan *band = planFor(o.band, o.group);
                if (!band)
                    throw EngineError(eng::ErrReport, QStringLiteral("그룹 번호 %1 이(가) 맞지 않습니다 (1..%2)").arg(o.group).arg(kMaxGroups));
                if (o.type == ObjType::Band) {
                    band->present = true;
                    band->height = std::max(0.0, o.rect.height());
                    band->bandIndex = i;
                    if ((o.band == BandKind::GroupHeader || o.band == BandKind::GroupFooter) && !o.expr.trimmed().isEmpty()) {
                        band->groupKey = ev.compile(o.expr, fields);
                        groupExprs[{int(o.band), o.group}] = o.expr;
                    }
                    continue;
                }
                CObj c;
                c.index = i;
                c.o = &o;
                c.font = m_layout.effectiveFont(o);
                if (o.type == ObjType::Field || o.type == ObjType::Chart) {
                    if (o.type == ObjType::Field && o.total == TotalType::Count && o.expr.trimmed().isEmpty())
                        c.fn = nullptr; // a count needs no expression
                    else
                        c.fn = ev.compile(o.expr, fields);
                } else if (o.type == ObjType::Image) {
                    // Pictures are read once here and reused each time their band prints.
                    c.image = loadImage(o.expr);
                } else if (o.type == ObjType::Approval) {
                    // Through the evaluator, so the station's own globals serve
                    // as well as the report's variables.
                    c.fn = ev.compile(QStringLiteral("결재칸수"), fields);
                    c.captions.resize(kMaxApprovalBoxes);
                }
                // A band without a record of its own is as tall as its lowest object: bottoms at 4
                // and 7.5 mm give 7.5. If the band record comes later, its height replaces this
                // one.
                if (!band->present && band->bandIndex < 0)
                    band->height = std::max(band->height, o.rect.bottom());
                band->objs.push_back(int(m_objs.size()));
                // The index is taken before the object is appended, so it is the position the
                // object is about to get.
                if (o.type == ObjType::Field && o.total != TotalType::None)
                    m_totals.push_back(int(m_objs.size()));
                m_objs.push_back(std::move(c));
            } catch (const EngineError &e) {
                throw layoutError(m_layout, i, e);
            }
        }
        // A group's expression may stand on its header or its footer band.
        for (int g = 0; g < groups; ++g) {
            BandPlan &h = m_groupHeaders[size_t(g)];
            if (!h.groupKey) {
                h.groupKey = m_groupFooters[size_t(g)].groupKey;
                if (h.bandIndex < 0)
                    h.bandIndex = m_groupFooters[size_t(g)].bandIndex;
            }
            // A group level without a key on either band cannot be detected as changed, so the
            // layout is refused here instead of failing at the first row.
            if (!h.groupKey)
                throw layoutError(m_layout, h.bandIndex,
                                  EngineError(eng::ErrReport, QStringLiteral("그룹 %1 에 그룹 식이 없습니다").arg(g + 1)));
        }
        // One total per object, in the same positions as m_objs; entries of objects without totals
        // stay unused.
        m_acc.assign(m_objs.size(), 0.0);
    }

    QImage loadImage(const QString &path) const
    {
        // Relative picture paths start from the program directory, or from the current directory
        // when none is set.
        const QString root = m_opt.programDir.isEmpty() ? QDir::currentPath() : m_opt.programDir;
        const QString file = eng::resolvePath(root, path.trimmed());
        QImageReader reader(file);
        QImage img = reader.read();
        if (img.isNull())
            throw EngineError(eng::ErrFileNotFound,
                              QStringLiteral("그림 파일 %1 을(를) 읽을 수 없습니다: %2").arg(path.trimmed(), reader.errorString()), file);
        return img;
    }

    // --- evaluation ------------------------------------------------------
    Value evalBand(const BandPlan &b, const eng::Record *rec)
    {
        try {
            return b.groupKey(rec, m_vars);
        } catch (const EngineError &e) {
            throw layoutError(m_layout, b.bandIndex, e);
        }
    }

    // Adds one row to every total, whichever band it prints in. Count adds 1 without evaluating
    // anything, which is why its expression may be missing; the other totals need a number and
    // throw for any other type.
    void accumulate(const eng::Record &rec)
    {
        for (int t : m_totals) {
            const CObj &c = m_objs[size_t(t)];
            if (c.o->total == TotalType::Count) {
                m_acc[size_t(t)] += 1;
                continue;
            }
            try {
                const Value v = c.fn(&rec, m_vars);
                if (!v.isNumber())
                    throw EngineError(eng::ErrDataType, QStringLiteral("합계할 값이 숫자가 아닙니다 (%1)").arg(c.o->expr));
                m_acc[size_t(t)] += v.toNumber();
            } catch (const EngineError &e) {
                throw layoutError(m_layout, c.index, e);
            }
        }
    }

    template <typename Pred>
    void resetTotals(Pred pred)
    {
        for (int t : m_totals)
            if (pred(m_objs[size_t(t)].o->reset))
                m_acc[size_t(t)] = 0;
    }

    // --- pages -----------------------------------------------------------
    double footerTop() const
    {
        // The footer band ends one top margin above the paper's lower edge: on a 297 mm page with
        // a margin of 10 and a footer of 15, body bands must end by 272.
        return m_setup.heightMm() - m_setup.topMargin - m_pageFooter.height;
    }

    void startPage()
    {
        m_doc.pages.emplace_back();
        // Taken anew for each page, because adding a page can move the earlier ones in memory.
        m_page = &m_doc.pages.back();
        // Set before the title and page header are placed, so their expressions already see the
        // new number.
        m_vars.set(QStringLiteral("_PAGENO"), Value(int(m_doc.pages.size())));
        m_y = m_setup.topMargin;
        if (m_doc.pages.size() == 1)
            place(m_title, m_current ? &*m_current : nullptr);
        place(m_pageHeader, m_current ? &*m_current : nullptr);
        // Marks where the body starts, below the title and page header; makeRoom compares against
        // it to tell whether the page is still empty.
        m_bodyTop = m_y;
    }

    void finishPage()
    {
        const double saved = m_y;
        m_y = footerTop();
        // The footer belongs to the last row printed on this page, not to the row that caused the
        // break, which m_current already holds.
        place(m_pageFooter, m_lastPrinted ? &*m_lastPrinted : (m_current ? &*m_current : nullptr));
        m_y = saved;
        // Page totals are cleared after the footer has shown them and before the next page adds
        // its first row.
        resetTotals([](int reset) { return reset == kResetPage; });
    }

    // A band in the flow of the page: moves to the next page when it does
    // not fit (unless the page body is still empty: a band taller than the
    // body is printed anyway rather than looping).
    void placeFlowing(const BandPlan &b, const eng::Record *rec)
    {
        makeRoom(b);
        place(b, rec);
    }

    void makeRoom(const BandPlan &b)
    {
        if (!b.present && b.objs.empty())
            return;
        // The small tolerance keeps rounding in the added heights from breaking a page that is
        // filled exactly. With the footer at 272, a band of 5 mm at 268 would reach 273 and moves
        // on.
        if (m_y + b.height > footerTop() + 1e-6 && m_y > m_bodyTop + 1e-6) {
            finishPage();
            startPage();
        }
    }

    void place(const BandPlan &b, const eng::Record *rec)
    {
        if (!b.present && b.objs.empty())
            return;
        for (int idx : b.objs) {
            CObj &c = m_objs[size_t(idx)];
            try {
                draw(c, rec);
            } catch (const EngineError &e) {
                throw layoutError(m_layout, c.index, e);
            }
        }
        // The position advances by the band's height, even if an object reaches below it; the next
        // band then starts over that part.
        m_y += b.height;
    }

    QRectF onPage(const QRectF &r) const { return r.translated(m_setup.leftMargin, m_y); }

    void draw(CObj &c, const eng::Record *rec)
    {
        const ReportObject &o = *c.o;
        auto &ops = m_page->ops;
        switch (o.type) {
        case ObjType::Label:
            ops.push_back(TextOp{onPage(o.rect), o.expr, c.font, o.align});
            break;
        case ObjType::Field: {
            Value v;
            // The total is found by the object's offset in m_objs, so c must refer to an element
            // of that vector and never to a copy.
            if (o.total != TotalType::None)
                v = Value(m_acc[size_t(&c - m_objs.data())]);
            else
                v = c.fn(rec, m_vars);
            ops.push_back(TextOp{onPage(o.rect), formatValue(v, o.picture, o.bytes), c.font, o.align});
            break;
        }
        case ObjType::Line: {
            const QRectF r = onPage(o.rect);
            // A line runs from the top left to the bottom right of its rectangle, so zero height
            // makes it horizontal and zero width vertical. Without a pen width it is 0.2 mm thick.
            ops.push_back(LineOp{r.topLeft(), r.bottomRight(), o.pen > 0 ? o.pen : 0.2});
            break;
        }
        case ObjType::Box:
            ops.push_back(RectOp{onPage(o.rect), o.pen > 0 ? o.pen : 0.2});
            break;
        case ObjType::Image:
            ops.push_back(ImageOp{onPage(o.rect), c.image});
            break;
        case ObjType::Chart: {
            const Value v = c.fn(rec, m_vars);
            if (!v.isText())
                throw EngineError(eng::ErrDataType, QStringLiteral("차트 자료가 문자가 아닙니다 (%1)").arg(o.expr));
            ops.push_back(ChartOp{onPage(o.rect), parseChartText(v.toText()), chartKindFromPicture(o.picture), c.font});
            break;
        }
        case ObjType::Approval: {
            ApprovalBlock b;
            b.rect = onPage(o.rect);
            // A count created without a value (or not a number) draws no boxes.
            const Value n = c.fn(rec, m_vars);
            // Fractions are dropped and the result is kept within the allowed boxes, so 3.7 gives
            // 3 and a negative number gives 0.
            b.count = n.isNumber() ? std::clamp(int(n.toNumber()), 0, kMaxApprovalBoxes) : 0;
            if (b.count > 0) {
                // Captions depend on the number of boxes, so each count has its own compiled set,
                // filled the first time that count occurs and kept for later rows.
                auto &fns = c.captions[size_t(b.count - 1)];
                if (fns.empty())
                    for (int i = 1; i <= b.count; ++i)
                        fns.push_back(m_ev.compile(approvalCaptionVariable(b.count, i), m_cursor.fields()));
                for (const auto &fn : fns) {
                    const Value cap = fn(rec, m_vars);
                    // A caption that is not text becomes an empty string instead of being skipped,
                    // so the later captions stay with their boxes.
                    b.captions << (cap.isText() ? cap.toText() : QString());
                }
            }
            b.sideCaption = o.expr;
            b.font = c.font;
            b.pen = o.pen > 0 ? o.pen : 0.3;
            // The block is broken down into operations on the page here, so its count and captions
            // are fixed at the moment the band is placed.
            appendApprovalOps(b, ops);
            break;
        }
        case ObjType::Report:
        case ObjType::Band:
            break;
        }
    }

    // These four are references, so the layout, options, evaluator and cursor must outlive the
    // run. The variables are a copy, which keeps the changing _PAGENO away from the caller's set.
    const Layout &m_layout;
    const RenderOptions &m_opt;
    const Evaluator &m_ev;
    const eng::Cursor &m_cursor;
    Variables m_vars;
    PageSetup m_setup;
    Document m_doc;
    Page *m_page = nullptr;
    double m_y = 0;
    double m_bodyTop = 0;
    std::optional<eng::Record> m_current;     // the row being laid out
    std::optional<eng::Record> m_lastPrinted; // the last row whose detail band was printed

    std::vector<CObj> m_objs;
    std::vector<int> m_totals;
    std::vector<double> m_acc;
    BandPlan m_title, m_pageHeader, m_detail, m_pageFooter, m_summary;
    std::vector<BandPlan> m_groupHeaders, m_groupFooters;
};

} // namespace

Renderer::Renderer(const Layout &layout, RenderOptions options) : m_layout(layout), m_options(std::move(options)) {}

// Each call builds its own Run, so totals, page numbers and pages never carry over from one
// rendering to the next.
Document Renderer::render(const eng::Cursor &cursor, const Variables &vars, RowSource source) const
{
    Run run(m_layout, m_options, cursor, vars);
    return run.run(source);
}

} // namespace rpt
