#pragma once
// The table tool DBF_확인 of the shipping station, opened by the launcher
// edit0: one local table, chosen in a file dialog that starts in Madbf,
// held exclusively in work area 62 (alias dbf_FNAME) and shown in a grid
// with one column per field, edited in place; ten actions (add, close,
// pack, zap, choose, sort, copy, change the structure, append from another
// table, insert at a position). Modeless, it fills the main window's client
// area, so the console stays usable beside it.
//
// "삭제 표시" shows the table's deleted rows in work area 62 only (the
// cursor's own switch): the rest of the station, the console's counts
// included, keeps them hidden; the switch goes off when cleared, when
// another table is chosen and when the tool closes.
#include "ui/form.h"

#include <vector>

namespace eng {
class LocalTable;
}

namespace ui {
class CheckBox;
class ComboBox;
class Grid;
class Spinner;
class TextBox;
} // namespace ui

namespace st {

class Station;

class DbfToolForm : public ui::Form {
    Q_OBJECT
public:
    explicit DbfToolForm(Station &s, QWidget *parent = nullptr);
    ~DbfToolForm() override;

    void Init() override;
    void _exe(const QString &button) override;

    // The table tool's actions, as _exe dispatches them.
    void 자료추가();      // _command1
    void 종료();          // _command2
    void 자료정리();      // _command3 (pack)
    void 자료삭제();      // _command4 (zap)
    void 테이블선택();    // _command5
    void 정렬();          // _command6
    void 복사();          // _command7
    void 필드수정();      // _command8
    void 옮겨오기();      // _command9
    void 사이추가();      // _command10

    // An activation of the form: a "종료" left in LOOK_CODE by a cancelled
    // table choice closes it.
    void activate();

    // The table in work area 62, nullptr while none is open.
    eng::LocalTable *table() const;
    // myResult1: the record numbers in display order.
    const std::vector<int> &myResult1() const { return m_positions; }
    // The chosen table's path.
    const QString &fileName() const { return m_fileName; }

private:
    void build();
    void openTable(const QString &path);
    void loadGrid();
    void refill(); // record count, position bound, redraw
    void gridMoved();
    void goToPosition(int position, bool byRecordNumber);
    void page(int step);
    void showDeleted(bool on);
    void rebuildPositions();
    QStringList sortFields() const;
    bool confirm(const QString &text, const QString &title);
    void toTheQuitButton();

    Station &m_s;
    ui::Grid *m_grid = nullptr;
    ui::TextBox *m_count = nullptr;
    ui::TextBox *m_name = nullptr;
    ui::Spinner *m_position = nullptr;
    ui::CheckBox *m_deleted = nullptr;
    QList<ui::ComboBox *> m_sorts;
    std::vector<int> m_positions;
    QStringList m_sortFields;
    QString m_fileName;
    bool m_closing = false;
};

// Opens the table tool modeless under its name (the launcher's hand-over).
void openDbfTool(Station &s);

} // namespace st
