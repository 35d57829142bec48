#pragma once
// The slip-layout copy forms 송장파일정리_1호기 and 송장파일정리_2호기: opening
// one copies the layout song30 (own-company slips from SONG3_PRT) over
// song10 (plant 1) or song20 (plant 2); "파일정리" then rewrites the field
// expressions of the copy that name the print buffer's 3 after a g or G
// (song3_prt.cno), listing every field expression before and after. Only
// the first "g3" and the first "G3" of an expression change, so a second
// press changes the next ones; an expression keeps its length.
//
// The plant-2 form writes "2" in both cases (song2_prt.cno), so song20,
// with which the plant-2 slip issue prints, names its own buffer; the
// plant-1 form writes a blank for both (nothing reads song10).
#include "engine/cursor.h"
#include "ui/form.h"

#include <QStringList>

namespace ui {
class EditBox;
}

namespace st {

class Station;

// The character that takes the place of the 3 of "g3" and of "G3" in the
// copy of a plant (1 or 2).
struct G3Replacement {
    QChar lower;
    QChar upper;
};
G3Replacement g3Replacement(int plant);

// One expression rewritten: the first "g3" and the first "G3" (searched
// with regard to case) get their 3 replaced. pL and pU: their positions
// (1-based, 0 when absent).
QString rewriteG3(const QString &expr, G3Replacement r, int *pL = nullptr, int *pU = nullptr);

// The rewrite of a layout table: for every record in stored order whose
// OBJTYPE is 8, a line for Edit1 (the expression, two blanks, the record
// number and pU right-aligned in three characters each, two blanks between);
// for those with a "g3" or "G3", EXPR is stored rewritten and a line goes
// to Edit2 (the new expression, two blanks, the record number).
struct G3Rewrite {
    QStringList found;
    QStringList rewritten;
};
G3Rewrite rewriteSlipLayout(eng::Cursor &layout, int plant);

class LayoutCopyForm : public ui::Form {
    Q_OBJECT
public:
    LayoutCopyForm(Station &s, int plant, QWidget *parent = nullptr);

    void Init() override;
    void _exe(const QString &button) override;
    // "파일정리".
    void 송장인쇄파일_20정리();

    // The copy this form makes: print\song10.frx or print\song20.frx.
    QString targetPath() const;

private:
    Station &m_s;
    int m_plant;
    ui::EditBox *m_found;
    ui::EditBox *m_rewritten;
};

// The two forms as the launcher runs them (modal).
void open송장파일정리(Station &s, int plant);

} // namespace st
