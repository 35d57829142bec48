#pragma once
// The report tool FRX_확인 of the shipping station, opened by the launcher
// edit0: a report layout chosen in a file dialog that starts in print,
// opened in the layout editor (the layout's objects in an editable browse
// window), and copied under another name with its memo file. Modeless, it
// fills the main window's client area.
#include "ui/form.h"

namespace st {

class Station;

class FrxToolForm : public ui::Form {
    Q_OBJECT
public:
    explicit FrxToolForm(Station &s, QWidget *parent = nullptr);
    ~FrxToolForm() override;

    void _exe(const QString &button) override;
    // The first activation (message_chk still false) chooses the layout, or
    // closes the tool when LOOK_CODE says "종료"; later ones do nothing.
    void activate();

    void 종료();        // _command2
    void 레이아웃선택(); // _command5
    void 복사();        // _command7

    const QString &fileName() const { return m_fileName; }

private:
    Station &m_s;
    QString m_fileName;
    bool m_closing = false;
};

// Opens the report tool modeless under its name; the launcher has set
// message_chk false.
void openFrxTool(Station &s);

} // namespace st
