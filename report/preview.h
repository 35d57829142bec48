#pragma once
// The preview window: a modal form of the forms toolkit that shows the
// rendered pages, one at a time, with page navigation and a print action that
// sends the document to the station's printer (no dialog). Errors of the
// print action go to the station's Err_chk; no exception leaves a Qt slot.
// Esc, the close box and "닫기" close it without printing.
#include "engine/error.h"
#include "report/document.h"
#include "ui/form.h"

#include <functional>

class QLabel;
class QPushButton;

namespace rpt {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);
    void setDocument(const Document *doc);
    void setPage(int page);
    int page() const { return m_page; }
    void setZoom(double pxPerMm);
    double zoom() const { return m_pxPerMm; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    const Document *m_doc = nullptr;
    int m_page = 0;
    double m_pxPerMm = 3.0;
    QImage m_cache; // the shown page at the current zoom
    int m_cachePage = -1;
};

class PreviewWindow : public ui::Form {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const eng::EngineError &)>;
    using PrintFn = std::function<void(const Document &, const QString &printer)>;

    explicit PreviewWindow(Document doc, QWidget *parent = nullptr);

    void setPrinterName(const QString &name) { m_printer = name; }
    const QString &printerName() const { return m_printer; }
    // Default: the station's Err_chk (the window closes when the operator
    // answers No and the station ends).
    void setErrorHandler(ErrorHandler h) { m_onError = std::move(h); }
    // Replaces the print step (tests; default printDocument).
    void setPrintFunction(PrintFn f) { m_print = std::move(f); }

    const Document &document() const { return m_doc; }
    int currentPage() const;
    void showPage(int page);
    // Prints through the print function; true when it succeeded.
    bool printNow();

    void escape() override;
    bool queryUnload() override;

protected:
    // PgUp/PgDn turn the pages, Home/End go to the first and last; Esc closes.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void updateControls();

    Document m_doc;
    QString m_printer;
    ErrorHandler m_onError;
    PrintFn m_print;
    PageView *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_printButton = nullptr;
};

} // namespace rpt
