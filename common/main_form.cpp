/*
 * Gives shared code one way to reach a main form, by forwarding to the form object that the
 * concrete class supplies through form().
 */
#include "common/main_form.h"

#include "ui/controls.h"
#include "ui/form.h"

namespace st {

bool MainForm::enabled() const
{
    return constForm()->isEnabled();
}

void MainForm::setEnabled(bool on)
{
    form()->setEnabled(on);
}

void MainForm::refresh()
{
    form()->refresh();
}

void MainForm::rebuildTruckList()
{
    // Before the list is placed the pointer is null and the call has no effect.
    if (TruckList *list = car_review1())
        list->grid2().init();
}

ui::TextBox *MainForm::messageField(const QString &name)
{
    return form()->control<ui::TextBox>(name);
}

void MainForm::setMessage(const QString &field, const QString &text)
{
    messageField(field)->setValue(text);
}

MainForm &mainFormOf(ui::Form *f)
{
    // dynamic_cast also yields null for a null form, so that case ends in the same error, with an
    // empty name.
    auto *m = dynamic_cast<MainForm *>(f);
    if (!m)
        throw eng::EngineError(eng::ErrMemberNotFound,
                               QStringLiteral("%1 은(는) 주 화면이 아닙니다.").arg(f ? f->objectName() : QString()),
                               QStringLiteral("mirox"));
    return *m;
}

} // namespace st
