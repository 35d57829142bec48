/*
 * Shows a rendered document one page at a time and lets the operator turn pages or print. The
 * window owns the document, and its page view only points to it, painting from a cached image of
 * the current page. Buttons and keys both go through showPage, which checks the range, moves the
 * view and then refreshes the label and buttons. Printing runs a replaceable function, and an
 * EngineError from it goes to a replaceable handler.
 */
#include "report/preview.h"

#include "report/output.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rpt {

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewPageView"));
}

void PageView::setDocument(const Document *doc)
{
    // Only the pointer is kept, so the document must outlive the view. The cached page number is
    // set to -1 because page 0 of a new document would otherwise match the old image.
    m_doc = doc;
    m_page = 0;
    m_cachePage = -1;
    updateGeometry();
    update();
}

void PageView::setPage(int page)
{
    m_page = page;
    update();
}

void PageView::setZoom(double pxPerMm)
{
    m_pxPerMm = pxPerMm;
    // The page number stays the same at a new zoom, so the cache has to be dropped explicitly or
    // the old scale would stay on screen.
    m_cachePage = -1;
    updateGeometry();
    update();
}

QSize PageView::sizeHint() const
{
    if (!m_doc)
        return QSize(400, 560);
    // At the default 3 pixels per millimetre, a page 210 mm wide takes 630 pixels.
    return QSize(int(m_doc->setup.widthMm() * m_pxPerMm), int(m_doc->setup.heightMm() * m_pxPerMm));
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (!m_doc || m_doc->pageCount() == 0)
        return;
    // Only the page on show is kept as an image: a 250-page preview does
    // not hold 250 bitmaps.
    if (m_cachePage != m_page)
        m_cache = renderPageImage(*m_doc, m_page, m_pxPerMm * 25.4);
    // Recorded after rendering, so repaints of the same page at the same zoom reuse the image.
    m_cachePage = m_page;
    p.drawImage(QPoint(0, 0), m_cache);
}

PreviewWindow::PreviewWindow(Document doc, QWidget *parent)
    : ui::Form(QStringLiteral("reportPreview"), parent), m_doc(std::move(doc))
{
    setWindowTitle(QStringLiteral("미리보기 - %1").arg(m_doc.layoutName));
    // The default handler closes the window as rejected when Err_chk returns false; otherwise the
    // preview stays open and printing can be tried again.
    m_onError = [this](const eng::EngineError &e) {
        if (!ui::Err_chk(e))
            done(QDialog::Rejected);
    };
    m_print = [](const Document &d, const QString &printer) { printDocument(d, printer); };

    auto *top = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_prev = new QPushButton(QStringLiteral("이전"), this);
    m_prev->setObjectName(QStringLiteral("previewPrev"));
    m_next = new QPushButton(QStringLiteral("다음"), this);
    m_next->setObjectName(QStringLiteral("previewNext"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("previewPage"));
    m_printButton = new QPushButton(QStringLiteral("인쇄"), this);
    m_printButton->setObjectName(QStringLiteral("previewPrint"));
    auto *close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("previewClose"));
    bar->addWidget(m_prev);
    bar->addWidget(m_next);
    bar->addWidget(m_pageLabel);
    bar->addStretch();
    bar->addWidget(m_printButton);
    bar->addWidget(close);
    top->addLayout(bar);

    m_view = new PageView;
    // The document is set before the size is asked for; without one, sizeHint returns its fixed
    // fallback and the minimum size would not fit the page.
    m_view->setDocument(&m_doc);
    m_view->setMinimumSize(m_view->sizeHint());
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    scroll->setAlignment(Qt::AlignHCenter);
    top->addWidget(scroll);
    resize(m_view->sizeHint().width() + 60, 800);

    connect(m_prev, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(m_printButton, &QPushButton::clicked, this, [this] {
        // Only a successful print closes the window as accepted; after a failure, closing is left
        // to the error handler.
        if (printNow())
            done(QDialog::Accepted);
    });
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    updateControls();
}

int PreviewWindow::currentPage() const
{
    return m_view->page();
}

void PreviewWindow::showPage(int page)
{
    // Requests out of range are ignored, so callers can pass the current page plus or minus one
    // without checking for the ends.
    if (page < 0 || page >= m_doc.pageCount())
        return;
    m_view->setPage(page);
    updateControls();
}

void PreviewWindow::escape()
{
    done(QDialog::Rejected);
}

bool PreviewWindow::queryUnload()
{
    // Closed, never released: the window belongs to whoever created it.
    done(QDialog::Rejected);
    return false;
}

bool PreviewWindow::printNow()
{
    try {
        m_print(m_doc, m_printer);
        return true;
    } catch (const eng::EngineError &e) {
        if (m_onError)
            m_onError(e);
        return false;
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: showPage(currentPage() + 1); return;
    case Qt::Key_PageUp: showPage(currentPage() - 1); return;
    case Qt::Key_Home: showPage(0); return;
    // For an empty document this asks for page -1, which showPage ignores.
    case Qt::Key_End: showPage(m_doc.pageCount() - 1); return;
    default: ui::Form::keyPressEvent(e);
    }
}

void PreviewWindow::updateControls()
{
    const int n = m_doc.pageCount();
    // Pages count from 0 inside and from 1 on the label; an empty document shows "0 / 0".
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(n ? currentPage() + 1 : 0).arg(n));
    m_prev->setEnabled(currentPage() > 0);
    m_next->setEnabled(currentPage() + 1 < n);
    m_printButton->setEnabled(n > 0);
}

} // namespace rpt
