/*
 * Sends a block of bytes to a CUPS queue as a job with one document. The queue is looked up and
 * its state checked before a job is created, so a stopped or refusing queue leaves no job behind.
 * Failures are thrown as EngineError, with the reason often taken from the CUPS last error, which
 * later CUPS calls can replace.
 */
#include "devices/cups_queue.h"

#include "engine/error.h"

#include <cups/cups.h>

#include <memory>

namespace dev {

using eng::EngineError;

namespace {

// Frees the destination with its name and options, so pointers taken from them are valid only
// while dest lives.
struct DestFree {
    void operator()(cups_dest_t *d) const { cupsFreeDests(1, d); }
};

EngineError queueError(const QString &queue, const QString &why)
{
    return EngineError(eng::ErrDevice, QStringLiteral("인쇄 대기열 \"%1\" 에 인쇄할 수 없습니다: %2").arg(queue, why),
                       QStringLiteral("PRINT TO %1").arg(queue));
}

QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

} // namespace

// Returns the positive job id once CUPS has taken the data, which does not mean that the paper is
// out.
int submitPrintJob(const QString &queue, const QByteArray &data, const char *format, const QString &title, int copies)
{
    const QByteArray wanted = queue.trimmed().toUtf8();
    // A blank queue name becomes a null pointer, which asks CUPS for the default printer.
    std::unique_ptr<cups_dest_t, DestFree> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.isEmpty() ? nullptr : wanted.constData(), nullptr));
    if (!dest) {
        if (wanted.isEmpty())
            throw EngineError(eng::ErrDevice, QStringLiteral("기본 프린터가 설정되어 있지 않습니다 (%1)").arg(lastError()),
                              QStringLiteral("PRINT"));
        throw queueError(queue, cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND || cupsLastError() == IPP_STATUS_OK
                                    ? QStringLiteral("그런 대기열이 없습니다")
                                    : QStringLiteral("대기열이 없거나 인쇄 서버에 연결할 수 없습니다 (%1)").arg(lastError()));
    }
    const QString name = QString::fromUtf8(dest->name);
    // A stopped queue takes jobs and holds them: the paper would not come.
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    // Option values are text, hence the string compare; a queue that doesn't report its state
    // passes.
    if (state && qstrcmp(state, "5") == 0)
        throw queueError(name, QStringLiteral("대기열이 정지되어 있습니다"));
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstrcmp(accepting, "false") == 0)
        throw queueError(name, QStringLiteral("대기열이 작업을 받지 않습니다"));

    cups_option_t *options = nullptr;
    int numOptions = 0;
    // CUPS copies the value, so the temporary byte array may go.
    if (copies > 1)
        numOptions = cupsAddOption("copies", QByteArray::number(copies).constData(), numOptions, &options);
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, jobTitle.constData(), numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job <= 0)
        throw queueError(name, QStringLiteral("작업을 거부했습니다 (%1)").arg(lastError()));
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, jobTitle.constData(), format, 1) == HTTP_STATUS_CONTINUE;
    // Skipped when the document could not be started.
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    // Finished even after a failed write: it closes the request.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) == IPP_STATUS_OK;
    if (!sent || !finished) {
        // Read before the cancel, which would overwrite the error.
        const QString why = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
        throw queueError(name, QStringLiteral("작업을 보내지 못했습니다 (%1)").arg(why));
    }
    return job;
}

} // namespace dev
