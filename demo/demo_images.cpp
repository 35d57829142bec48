/*
 * Paints both pictures with QPainter into memory and returns them as finished file contents;
 * writing them to disk is left to the caller. Each function ends its painter before the image is
 * encoded. The icon is first encoded as PNG and then wrapped in a hand-built ICO header.
 */
#include "demo/demo_images.h"

#include "engine/error.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QtEndian>

namespace st::demo {

namespace {

// Saves into a memory buffer. QImage::save returns false when Qt has no writer for the format, and
// that becomes an exception, so no caller receives empty picture data. Quality -1 means Qt's
// default.
QByteArray encode(const QImage &img, const char *format, int quality = -1)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, format, quality))
        throw eng::EngineError(eng::ErrFileAccess,
                               QStringLiteral("%1 그림을 만들 수 없습니다 (이미지 형식 모듈 없음)").arg(format));
    return out;
}

// Shifting puts the low byte first whatever the machine's byte order: 32 becomes 20 00 in hex.
void appendLe16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void appendLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray plantPictureJpeg()
{
    // A new QImage has uninitialised pixels; the sky (rows 0 to 299) and the yard (300 to 399)
    // together cover them all.
    QImage img(640, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(96, 150, 214));
    sky.setColorAt(1, QColor(205, 225, 240));
    p.fillRect(0, 0, 640, 300, sky);
    // Hills behind the plant.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(104, 140, 96));
    p.drawPolygon(QPolygonF({{0, 300}, {0, 230}, {120, 180}, {260, 220}, {400, 170}, {640, 230}, {640, 300}}));
    // Yard.
    p.fillRect(0, 300, 640, 100, QColor(120, 116, 108));
    // Aggregate bins and silos.
    p.setBrush(QColor(230, 230, 226));
    // A step of 46 with a width of 38 leaves gaps of 8 pixels. The last bin ends at 60 + 138 + 38
    // = 236, under the roof that spans 50 to 246.
    for (int i = 0; i < 4; ++i)
        p.drawRect(60 + i * 46, 150, 38, 150);
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(50, 140, 196, 12);
    // Drum dryer, tower and stack.
    p.setBrush(QColor(200, 120, 40));
    p.drawRect(270, 230, 170, 40);
    p.setBrush(QColor(210, 210, 214));
    p.drawRect(450, 90, 80, 210);
    p.setBrush(QColor(40, 80, 150));
    p.drawRect(458, 110, 64, 40);
    p.setBrush(QColor(150, 150, 156));
    p.drawRect(545, 40, 18, 260);
    // Conveyor.
    p.setPen(QPen(QColor(50, 50, 50), 6));
    p.drawLine(240, 290, 450, 120);
    // A dump truck under the tower.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 180, 40));
    p.drawRect(440, 320, 110, 38);
    p.setBrush(QColor(40, 90, 160));
    p.drawRect(550, 326, 40, 32);
    p.setBrush(QColor(20, 20, 20));
    // The first two wheels sit below the body (440 to 550), the third below the cab (550 to 590).
    for (int x : {462, 520, 572})
        p.drawEllipse(QPointF(x, 362), 12, 12);
    p.end();
    return encode(img, "JPEG", 85);
}

QByteArray toolsIcon()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    // Clears the uninitialised pixels, so the corners outside the rounded square stay transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    p.drawRoundedRect(1, 1, 30, 30, 6, 6);
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(6, 14, 14, 10);   // truck body
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(20, 17, 7, 7);    // cab
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(10, 25), 3, 3);
    p.drawEllipse(QPointF(23, 25), 3, 3);
    p.end();
    const QByteArray png = encode(img, "PNG");

    // ICONDIR, one ICONDIRENTRY, then the PNG image (an ICO may hold PNG).
    QByteArray ico;
    appendLe16(ico, 0);
    // Type 1 marks an icon rather than a cursor; the next 1 is the number of images.
    appendLe16(ico, 1);
    appendLe16(ico, 1);
    ico.append(char(32)).append(char(32)).append(char(0)).append(char(0));
    appendLe16(ico, 1);
    appendLe16(ico, 32);
    appendLe32(ico, quint32(png.size()));
    // The image data starts right after the 6-byte header and the single 16-byte entry, at offset
    // 22.
    appendLe32(ico, 6 + 16);
    return ico + png;
}

} // namespace st::demo
