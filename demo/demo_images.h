#pragma once
// The two picture files of a program folder, drawn here so the demo carries
// no binary files: the splash picture "회사전경.jpg" and the window icon
// "tools.ico". Neither draws text, so no font (and no GUI application) is
// needed.
#include <QByteArray>

namespace st::demo {

// A 640 x 400 JPEG of a plant under a sky: silos, drum, tower and a truck.
QByteArray plantPictureJpeg();

// A 32 x 32 icon in an ICO container with one PNG image.
QByteArray toolsIcon();

} // namespace st::demo
