#pragma once
// The plant-1 print dialog print1: the dispatcher weighs a queued load and
// issues its slip. It works on the queue row it opened on for its whole
// life (the console's timer may move ch_ip1 meanwhile): what is typed is
// written into that row, and "송장 인쇄" issues that row with song_prt.
//
// The focus starts in the gross box Text11, so the console's plant-1
// timer stops and the first temperature proposal (minondo..maxondo) is
// drawn at once. Tab order: Text11, Text12, Text6, Command2, Command1,
// Command4, Command3. The shipped weight Text10 = gross - tare; an issue
// is refused while it is not above 0 (the scale reads 0.00 until a gross
// is typed), the dialog staying open. After a real issue the console's
// Text8 says "1 호기 송장인쇄" and, with the link off, the row leaves the
// queue; after a refused one the row stays as it is.
#include "ui/form.h"

namespace ui {
class TextBox;
class Timer;
} // namespace ui

namespace st {

class Station;

class Print1Form : public ui::Form {
    Q_OBJECT
public:
    Print1Form(Station &s, int queueRow, QWidget *parent = nullptr);
    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; } // no close box
    void _exe(const QString &buttonName) override;

    int queueRow() const { return m_row; }

private:
    void Text11_GotFocus();
    void Text11_LostFocus();
    void Text6_DblClick();
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    ui::TextBox *box(const char *name) const;
    double scaleWeight() const;
    // gross = the scale; shipped = gross - tare.
    void readScale();
    void recomputeShipped();
    // Writes time, shipped weight and temperature into the dialog's row.
    void storeRow();
    void setConsoleTimer(int ms);

    Station &m_station;
    int m_row;
    ui::Timer *m_timer = nullptr;
};

// The queue list's double-click and Enter: ch_ip1 on the chosen row, then
// print1 opened on it (the console disabled while it is open).
void openPrint1(Station &s, int queueRow);

} // namespace st
