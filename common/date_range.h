#pragma once
// The date boxes of a range: 시작일자 (start) and 끝일자 (end). Each is a
// borderless container holding a date box of its own name, the calendar
// button Command1 and a hidden month calendar d1 (b_code: the calendar is
// shown). The start box also holds the label "~", starts on the first day
// of the current month and offers the days of the slip day files on F1;
// leaving it copies its date into the end box its host places under the
// name 끝일자1. No screen places them yet: they are built to be taken as
// they are.
#include <QWidget>

namespace ui {
class CommandButton;
class Label;
class MonthCalendar;
class TextBox;
} // namespace ui

namespace st {

class Station;

class DateBox : public QWidget {
    Q_OBJECT
public:
    ui::TextBox *dateBox() const { return m_box; }
    ui::CommandButton *Command1() const { return m_button; }
    ui::MonthCalendar *d1() const { return m_calendar; }
    // The calendar is shown.
    bool b_code = false;

    // Command1: shows the calendar set to today when it is hidden, hides it
    // otherwise.
    void toggleCalendar();
    // Hides the calendar, gives the focus back to the date box and sends the
    // container behind the other controls.
    void hideCalendar();

protected:
    DateBox(Station &s, const QString &name, QWidget *parent);
    // Size of the container without the calendar.
    void setCollapsedSize(QSize size);
    Station &m_s;

private:
    void takeCalendarDate();
    ui::TextBox *m_box;
    ui::CommandButton *m_button;
    ui::MonthCalendar *m_calendar;
    QSize m_collapsed;
};

class EndDateBox : public DateBox {
    Q_OBJECT
public:
    EndDateBox(Station &s, QWidget *parent);
};

class StartDateBox : public DateBox {
    Q_OBJECT
public:
    StartDateBox(Station &s, QWidget *parent);
    ~StartDateBox() override;

    ui::Label *tilde() const { return m_tilde; }
    // The work area holding the day list DAT\FNAME (0 when it could not be
    // opened).
    int dayListArea() const { return m_area; }

    // F1: the day list in a browse window; the day chosen goes into both
    // boxes and the focus to the end box.
    void showDayList();
    // Leaving the box: its date into the end box.
    void copyToEnd();

private:
    // The host's end box 끝일자1; throws ErrMemberNotFound without one.
    EndDateBox *endBox() const;
    ui::Label *m_tilde;
    int m_area = 0;
    const void *m_list = nullptr; // the cursor opened in m_area
};

} // namespace st
