#pragma once
// reloj: the analog clock of the class libraries reloj_vomu (100 by 100
// pixels) and reloj (50 by 50), one control a form can place. It moves its
// hands every second on the station clock (tmrReloj) while relojactivo is
// true and shows " STOP" (lblStop) while it is false. A click on the face or
// the second hand asks for the face colour. No form places it yet.
#include "common/reloj_geometry.h"

#include <QWidget>

namespace ui {
class Label;
class Timer;
} // namespace ui

namespace st {

constexpr int kRelojVomuSize = 100; // library reloj_vomu
constexpr int kRelojSize = 50;      // library reloj

class reloj : public QWidget {
    Q_OBJECT
public:
    // size: kRelojVomuSize or kRelojSize.
    explicit reloj(int size, QWidget *parent = nullptr);

    int fixedSize() const { return m_fixed; }
    ui::Label *lblStop() const { return m_stop; }
    ui::Timer *tmrReloj() const { return m_timer; }

    // Lays out face and marks on the container's size.
    void dibuja();
    // Puts the container back to its fixed size (without the size handlers)
    // and moves the hands to the time of day.
    void actualiza();

    // Assignment handlers of Width and Height: store, dibuja, actualiza.
    void setWidth(int w);
    void setHeight(int h);

    bool relojactivo() const { return m_active; }
    // Stores it, runs or stops tmrReloj and shows lblStop while false.
    void setRelojactivo(bool on);

    int colorfondo() const { return m_colorfondo; }
    // The face takes RGB(188,222,222), whatever value is assigned (as the
    // old class did).
    void setColorfondo(int engineRgb);
    // The colour the face is painted in (engine RGB).
    int faceColor() const { return m_face; }

    const RelojFace &face() const { return m_faceGeometry; }
    const RelojHands &hands() const { return m_hands; }

    // A click at p (container pixels): on the face or the second hand (which
    // lies on it) it opens the colour dialog and paints the face in the
    // colour chosen; a cancelled dialog keeps the colour. False when p lies
    // outside the face.
    bool clickAt(QPointF p);

    QSize sizeHint() const override { return {m_fixed, m_fixed}; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    int m_fixed;
    bool m_active = true;
    int m_colorfondo;
    int m_face;
    RelojFace m_faceGeometry;
    RelojHands m_hands;
    ui::Label *m_stop;
    ui::Timer *m_timer;
};

} // namespace st
