/*
 * Switches a truck panel between its two sizes, reading the present one from the size button's
 * position, so no separate flag has to be kept in step.
 */
#include "status/panel_size.h"

#include "ui/controls.h"

#include <QWidget>

namespace st {

bool panelEnlarged(const ui::CommandButton &sizeButton)
{
    return sizeButton.y() > kPanelStep;
}

void togglePanelSize(QWidget &panel, QWidget &frame, QWidget &grid, std::initializer_list<QWidget *> below,
                     ui::CommandButton &sizeButton)
{
    panel.raise();
    grid.raise();
    // Decided before the button moves: at y 300 the step is +350 and the button lands at 650,
    // which the next call reads as grown and takes back to 300.
    const int step = panelEnlarged(sizeButton) ? -kPanelStep : kPanelStep;
    panel.resize(panel.width(), panel.height() + step);
    frame.resize(frame.width(), frame.height() + step);
    grid.resize(grid.width(), grid.height() + step);
    for (QWidget *w : below)
        w->move(w->x(), w->y() + step);
    sizeButton.move(sizeButton.x(), sizeButton.y() + step);
    sizeButton.setText(step > 0 ? QStringLiteral("축소") : QStringLiteral("확대"));
}

} // namespace st
