#pragma once
// The status form vomu: the status station's main form.
#include "common/main_form_base.h"

namespace st {

class VomuForm : public MainFormBase {
    Q_OBJECT
public:
    explicit VomuForm(Station &s, QWidget *parent = nullptr);
    void Init() override;
    void escape() override;
    void _exe(const QString &buttonName) override;
};

} // namespace st
