#pragma once
// 송장관리 ("지정사항 입력"): the five material texts of the settings record
// HOCHING that the text slip prints. Each box is bound to its field and
// stores what is typed when it is left; only the quit button closes the
// form. Run from the maintenance launcher (no screen opens it).
#include "ui/form.h"

namespace st {

class Station;

class SlipTextsForm : public ui::Form {
    Q_OBJECT
public:
    explicit SlipTextsForm(Station &s, QWidget *parent = nullptr);
    void Init() override;
    void Destroy() override;
    bool queryUnload() override { return false; }
    void _exe(const QString &buttonName) override;

private:
    Station &m_s;
};

} // namespace st
