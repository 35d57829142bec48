#pragma once
// hoycar ("회차발행"): the load diversion of the current slip of chul_song
// (slips/hoycar.h does the work). A window without title bar; the target
// number goes into Text27, an optional time into Text28, and Enter in
// Text29 confirms. Opened through openHoycar (slips/open.h).
#include "ui/form.h"

namespace st {

class Station;

class HoycarForm : public ui::Form {
    Q_OBJECT
public:
    explicit HoycarForm(Station &s, QWidget *parent = nullptr);

    void Init() override;
    void Destroy() override;
    // The key typed in Text29.
    void confirmKey(int key);

private:
    Station &m_s;
};

} // namespace st
