#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>

#include "app/AppuisTouches.h"

namespace velmora {

// A picture control: shows one picture and reports the mouse to the window's
// handlers. A click is a left press followed by a left release inside the
// control; it is reported before the release, so the pressed picture of an
// image button stays in front while the click's action runs.
class ControleImage : public QLabel {
    Q_OBJECT

public:
    // `nom` becomes the object name, by which image buttons find their pairs.
    ControleImage(QWidget* parent, const QString& nom, const QRect& place);

    void DefinirImage(const QPixmap& image);

    // Makes the picture a button of the keyboard too: Tab reaches it, a
    // dotted frame shows it has the focus, and Space or Enter pressed and
    // released in it shows the pressed picture and clicks, like the mouse.
    void DefinirBoutonClavier();

signals:
    void MouseDown(velmora::ControleImage* source, Qt::MouseButton bouton, QPoint position);
    void MouseMove(velmora::ControleImage* source, QPoint position);
    void MouseUp(velmora::ControleImage* source, Qt::MouseButton bouton, QPoint position);
    void Click(velmora::ControleImage* source);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool clicEnCours_ = false;
    bool boutonClavier_ = false;
    // The Space or Enter presses seen while the picture had the focus.
    AppuisTouches appuis_;
};

}  // namespace velmora
