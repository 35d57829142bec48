#pragma once
// 확대/축소 of the truck panels (the truck list and the standby list): the
// panel, its frame and its grid grow or shrink by one step, the size button
// and the controls under the grid move with them, and the button then names
// the other way.

#include <initializer_list>

class QWidget;
namespace ui {
class CommandButton;
}

namespace st {

// How far 확대 grows a truck panel.
constexpr int kPanelStep = 350;

// True while the panel is grown: its size button then sits below one step.
bool panelEnlarged(const ui::CommandButton &sizeButton);

// Grows the panel one step, or shrinks it when it is grown.
void togglePanelSize(QWidget &panel, QWidget &frame, QWidget &grid, std::initializer_list<QWidget *> below,
                     ui::CommandButton &sizeButton);

} // namespace st
