#pragma once
// The geometry of the analog clock reloj as its old class computed it, as
// plain functions: the face and its twelve hour marks (dibuja) and the
// three hands for a time of day (actualiza). Angles run clockwise from
// twelve, in degrees.
#include <QChar>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTime>

namespace st {

// One hour mark shp00, shp05, ... shp55: a 4 by 4 shape.
struct RelojMark {
    int minute = 0; // 0, 5, ..., 55
    double angle = 0;
    double top = 0;
    double left = 0;
};
constexpr int kRelojMarkSize = 4;

// The face and marks of a clock of size (dibuja).
struct RelojFace {
    QSize size;
    QPointF centre; // width / 2, height / 2
    QList<RelojMark> marks;
};
RelojFace relojFace(QSize size);

// A hand: its angle and length factor, the tip, and the line object that
// draws it: the box from the smaller to the larger x and y of centre and
// tip, slanting '/' (bottom left to top right) for angles 0 to 90 and 180
// to 270, ends included, '\' (top left to bottom right) otherwise.
struct RelojHand {
    double angle = 0;
    double factor = 0;
    int lineWidth = 1;
    QPointF tip;
    QRectF box;
    QChar slant;
    // The line's two ends as the box and slant give them.
    QPointF from() const;
    QPointF to() const;
};

struct RelojHands {
    RelojHand hour, minute, second;
};

// The hands at time of day t on a clock of size (actualiza): seconds
// (whole seconds mod 60) * 6 at 0.95, minutes (whole minutes mod 60) * 6 at
// 0.85, hours ((t / 3600) mod 12) * 30 unrounded at 0.55.
RelojHands relojHands(QSize size, QTime t);

// sin and cos of degrees, exactly 0 where they vanish (at multiples of 90),
// so the marks at twelve, three, six and nine take their centred places.
double sinDeg(double degrees);
double cosDeg(double degrees);

} // namespace st
