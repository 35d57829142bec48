#pragma once
// 결재난대화상자 ("결재"): the box count and the seven captions of one
// layout's approval boxes, edited in its row of TDBF\SEO. "완 료" runs gul
// again so the variables follow the row; "취  소" puts the row back as it
// was when the dialog opened. Modal, on top, centred, no close box.
#include "engine/value.h"
#include "ui/form.h"

#include <QList>

namespace eng {
class Cursor;
}

namespace st {

class Station;

// The right-click on a report's print button or on this dialog: a layout is
// edited in the report engine's designer, which the station does not have
// yet; until it does, a notice names the layout.
void openLayoutDesigner(const QString &layout);

class ApprovalDialog : public ui::Form {
    Q_OBJECT
public:
    // layout: the row's name (the summary's own finame); seo: CHUL_SEO.
    ApprovalDialog(Station &s, const QString &layout, eng::Cursor &seo, QWidget *parent = nullptr);
    ~ApprovalDialog() override;

    void Init() override;
    bool queryUnload() override { return false; } // no close box
    void _exe(const QString &buttonName) override;

protected:
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void putBack();

    Station &m_s;
    QString m_layout;
    eng::Cursor &m_seo;
    int m_row = 0;
    QList<eng::Value> m_opened; // the row's values at opening
};

} // namespace st
