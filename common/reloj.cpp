/*
 * An analog clock that paints from two prepared values, the face geometry and the hands. dibuja
 * computes the first and actualiza the second, and paintEvent only draws them. The timer calls
 * actualiza each second, and a left click on the face opens the colour choice.
 */
#include "common/reloj.h"

#include "engine/clock.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/timer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace st {

// m_face is initialised from m_colorfondo, which works because the class declares m_colorfondo
// first; keep that order.
reloj::reloj(int size, QWidget *parent)
    : QWidget(parent)
    , m_fixed(size)
    , m_colorfondo(ui::rgb(255, 255, 255))
    , m_face(m_colorfondo)
    , m_stop(new ui::Label(QStringLiteral("lblStop"), QStringLiteral(" STOP"), this))
    , m_timer(new ui::Timer(QStringLiteral("tmrReloj"), this))
{
    setObjectName(QStringLiteral("reloj"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label fits the face of either size.
    QFont small = m_stop->font();
    // Size 100 gives 12 pixels; size 50 would give 6 and is raised to 7.
    small.setPixelSize(std::max(7, m_fixed / 8));
    m_stop->setFont(small);
    m_stop->adjustSize();
    m_stop->hide();
    resize(m_fixed, m_fixed);
    // Needed here because the resize above already set the fixed size, so actualiza finds nothing
    // to correct and would not lay out the face itself.
    dibuja();
    actualiza();
    m_timer->onTimer = [this] { actualiza(); };
    m_timer->setInterval(1000);
}

void reloj::dibuja()
{
    m_faceGeometry = relojFace(size());
    const QPointF c = m_faceGeometry.centre;
    m_stop->move(int(c.x() - m_stop->width() / 2.0), int(c.y() - m_stop->height() / 2.0));
    update();
}

void reloj::actualiza()
{
    // Plain resize, not the Width and Height handlers: they would call back
    // here without end.
    if (size() != QSize(m_fixed, m_fixed)) {
        resize(m_fixed, m_fixed);
        dibuja();
    }
    m_hands = relojHands(size(), eng::Clock::instance().timeOfDay());
    update();
}

// The new width does not last: on a clock of 100, setWidth(80) lays out 80 by 100, then actualiza
// restores 100 by 100 and lays it out again. setHeight works the same way.
void reloj::setWidth(int w)
{
    resize(w, height());
    dibuja();
    actualiza();
}

void reloj::setHeight(int h)
{
    resize(width(), h);
    dibuja();
    actualiza();
}

void reloj::setRelojactivo(bool on)
{
    // The hands are not touched, so they stay at the last time shown and move again with the next
    // tick after switching on.
    m_active = on;
    m_timer->setEnabled(on);
    m_stop->setVisible(!on);
}

void reloj::setColorfondo(int engineRgb)
{
    m_colorfondo = engineRgb;
    // This also replaces a colour picked earlier by a click.
    m_face = ui::rgb(188, 222, 222);
    update();
}

bool reloj::clickAt(QPointF p)
{
    // The second hand lies on the face: a click on either is a click inside
    // the circle.
    QPainterPath faceShape;
    // The ellipse fills the widget, so its corners do not count: at size 100 the point (5, 5) lies
    // about 64 from the centre, beyond the radius of 50.
    faceShape.addEllipse(QRectF(QPointF(0, 0), QSizeF(size())));
    if (!faceShape.contains(p))
        return false;
    const int chosen = ui::getColor(m_face, this);
    // Zero is black and a valid choice; only a negative result means cancelled.
    if (chosen >= 0) {
        m_face = chosen;
        update();
    }
    return true;
}

void reloj::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const QPointF p = e->position();
    ui::guarded(QStringLiteral("reloj.Click"), [&] { clickAt(p); });
}

void reloj::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline inside the widget: at size 100 the rectangle runs
    // from 0.5 to 99.5, and the pen of width 1 covers 0 to 100.
    const QRectF faceRect(QPointF(0.5, 0.5), QSizeF(m_faceGeometry.size) - QSizeF(1, 1));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(ui::toQColor(m_face));
    p.drawEllipse(faceRect);
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::black, 2));
    // The pen of width 2 adds one pixel outside each edge, so the rectangle is drawn 2 smaller and
    // the mark fills exactly kRelojMarkSize.
    for (const RelojMark &m : m_faceGeometry.marks)
        p.drawRect(QRectF(m.left + 1, m.top + 1, kRelojMarkSize - 2, kRelojMarkSize - 2));
    for (const RelojHand *h : {&m_hands.hour, &m_hands.minute, &m_hands.second}) {
        p.setPen(QPen(Qt::black, h->lineWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(h->from(), h->to());
    }
}

} // namespace st
