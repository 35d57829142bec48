/*
 * Computes where an analog clock's marks and hands lie, scaling from half the width and half the
 * height, so a non-square size gives an ellipse. Both entry points turn angles by 90 degrees, so
 * that 0 points up, and get sines and cosines through sinDeg() and cosDeg().
 */
#include "common/reloj_geometry.h"

#include <QtMath>
#include <cmath>

namespace st {

namespace {

double snap(double v)
{
    // Rounding noise must go: sin(180) comes out near 1.2e-16, and shift() would then give 0
    // instead of -2.
    return std::abs(v) < 1e-12 ? 0.0 : v;
}

// The mark's shift off the face's edge: -4 when the value is below 0, -2 at
// 0, none above.
double shift(double v)
{
    return v < 0 ? -4.0 : (v == 0 ? -2.0 : 0.0);
}

RelojHand hand(QPointF centre, double angle, double factor, int lineWidth)
{
    RelojHand h;
    h.angle = angle;
    h.factor = factor;
    h.lineWidth = lineWidth;
    h.tip = QPointF(centre.x() - centre.x() * cosDeg(angle + 90) * factor,
                    centre.y() - centre.y() * sinDeg(angle + 90) * factor);
    h.box = QRectF(QPointF(std::min(centre.x(), h.tip.x()), std::min(centre.y(), h.tip.y())),
                   QPointF(std::max(centre.x(), h.tip.x()), std::max(centre.y(), h.tip.y())));
    // The box loses the hand's direction, so slant keeps the diagonal. At 200 degrees the tip is
    // bottom left, and from() returns the tip, not the centre.
    const bool forward = (angle >= 0 && angle <= 90) || (angle >= 180 && angle <= 270);
    h.slant = forward ? QLatin1Char('/') : QLatin1Char('\\');
    return h;
}

} // namespace

double sinDeg(double degrees)
{
    return snap(std::sin(qDegreesToRadians(degrees)));
}

double cosDeg(double degrees)
{
    return snap(std::cos(qDegreesToRadians(degrees)));
}

QPointF RelojHand::from() const
{
    return slant == QLatin1Char('/') ? box.bottomLeft() : box.topLeft();
}

QPointF RelojHand::to() const
{
    return slant == QLatin1Char('/') ? box.topRight() : box.bottomRight();
}

RelojFace relojFace(QSize size)
{
    RelojFace f;
    f.size = size;
    f.centre = QPointF(size.width() / 2.0, size.height() / 2.0);
    const double cx = f.centre.x(), cy = f.centre.y();
    for (int i = 0; i <= 55; i += 5) {
        RelojMark m;
        m.minute = i;
        m.angle = i * 6;
        const double s = sinDeg(m.angle + 90), c = cosDeg(m.angle + 90);
        m.top = cy - cy * s + shift(s);
        m.left = cx - cx * c + shift(c);
        f.marks << m;
    }
    return f;
}

RelojHands relojHands(QSize size, QTime time)
{
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const int t = time.hour() * 3600 + time.minute() * 60 + time.second();
    RelojHands h;
    h.second = hand(centre, (t % 60) * 6, 0.95, 1);
    h.minute = hand(centre, ((t / 60) % 60) * 6, 0.85, 2);
    // At 15:30, 15.5 mod 12 is 3.5, giving 105 degrees.
    h.hour = hand(centre, std::fmod(t / 3600.0, 12.0) * 30, 0.55, 2);
    return h;
}

} // namespace st
