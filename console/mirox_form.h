#pragma once
// The shipping console mirox: the shipping station's main form.
#include "common/main_form_base.h"

namespace st {

class MiroxForm : public MainFormBase {
    Q_OBJECT
public:
    explicit MiroxForm(Station &s, QWidget *parent = nullptr);
    void Init() override;
    void escape() override;
    void _exe(const QString &buttonName) override;
};

} // namespace st
