#include "app/ControleImage.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace velmora {

ControleImage::ControleImage(QWidget* parent, const QString& nom, const QRect& place)
    : QLabel(parent) {
    setObjectName(nom);
    setGeometry(place);
    setScaledContents(true);
}

void ControleImage::DefinirImage(const QPixmap& image) {
    setPixmap(image);
}

void ControleImage::DefinirBoutonClavier() {
    boutonClavier_ = true;
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

bool ToucheDeClic(const QKeyEvent* event) {
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
           event->key() == Qt::Key_Enter;
}

}  // namespace

void ControleImage::keyPressEvent(QKeyEvent* event) {
    if (!boutonClavier_ || !ToucheDeClic(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat()) {
        return;
    }
    appuis_.Appui(event);
    emit MouseDown(this, Qt::LeftButton, rect().center());
}

void ControleImage::keyReleaseEvent(QKeyEvent* event) {
    if (!boutonClavier_ || !ToucheDeClic(event)) {
        QLabel::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A release whose press was made elsewhere (Enter that closed a message
    // and gave the focus back here) does nothing.
    if (!appuis_.Relache(event)) {
        return;
    }
    QPointer<ControleImage> garde(this);
    emit Click(this);
    if (garde) {
        emit MouseUp(this, Qt::LeftButton, rect().center());
    }
}

void ControleImage::focusInEvent(QFocusEvent* event) {
    appuis_.Oublier();
    QLabel::focusInEvent(event);
    update();
}

void ControleImage::focusOutEvent(QFocusEvent* event) {
    // A press left unfinished puts the released picture back, without a click.
    const bool enfonce = !appuis_.Vide();
    appuis_.Oublier();
    QLabel::focusOutEvent(event);
    if (enfonce) {
        emit MouseUp(this, Qt::LeftButton, rect().center());
    }
    update();
}

void ControleImage::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!boutonClavier_ || !hasFocus()) {
        return;
    }
    // Dark dots on a light line: seen on the light and the dark pictures.
    QPainter peintre(this);
    const QRect cadre = rect().adjusted(3, 3, -4, -4);
    peintre.setPen(QPen(Qt::white, 1));
    peintre.drawRect(cadre);
    peintre.setPen(QPen(Qt::black, 1, Qt::DotLine));
    peintre.drawRect(cadre);
}

void ControleImage::mousePressEvent(QMouseEvent* event) {
    clicEnCours_ = event->button() == Qt::LeftButton;
    emit MouseDown(this, event->button(), event->position().toPoint());
}

void ControleImage::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(this, event->position().toPoint());
}

void ControleImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const bool clic =
        clicEnCours_ && event->button() == Qt::LeftButton && rect().contains(position);
    clicEnCours_ = false;
    // The click may run a whole modal dialog; the control outlives it, since
    // windows are created once and kept for the run, but guard anyway.
    QPointer<ControleImage> garde(this);
    if (clic) {
        emit Click(this);
    }
    if (garde) {
        emit MouseUp(this, event->button(), position);
    }
}

}  // namespace velmora
