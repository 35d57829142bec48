// Fuzzes the expression parser and evaluator with arbitrary UTF-8 text on a
// small cursor. An EngineError is the expected outcome for bad input.
#include "engine/error.h"
#include "engine/expression.h"

#include <cstdint>

using namespace eng;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static MemCursor *c = [] {
        auto *m = new MemCursor(QStringLiteral("yejung"), FieldList{{QStringLiteral("법인코드"), 'C', 3, 0}, {QStringLiteral("HON"), 'N', 1, 0},
                                                                    {QStringLiteral("CODE"), 'N', 2, 0}, {QStringLiteral("NAME"), 'C', 10, 0},
                                                                    {QStringLiteral("DAY"), 'D', 8, 0}, {QStringLiteral("OK"), 'L', 1, 0}});
        m->appendRow({QStringLiteral("001"), 0, 10, QStringLiteral("현장가"), QDate(2024, 3, 7), true});
        m->appendRow({QStringLiteral(""), 1, 2, QStringLiteral("ABC"), QDate(), false});
        m->goTop();
        return m;
    }();
    static BasicContext ctx;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Expression e(text);
        e.evaluate(*c, &ctx);
    } catch (const EngineError &) {
    }
    return 0;
}
