/*
 * Gives a window a surface whose painting and left presses are passed to functions the window
 * sets; either may be left unset.
 */
#include "Common/Controls/CDialogGround.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

CDialogGround* CDialogGround::FillDialog(QWidget* dialog)
{
    auto* ground = new CDialogGround(dialog);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ground);
    return ground;
}

CDialogGround* CDialogGround::Painted(std::function<void(QPainter&)> painter)
{
    // No parent owns it yet: the caller has to put it in a window or delete it.
    auto* ground = new CDialogGround(nullptr);
    ground->SetPainter(std::move(painter));
    return ground;
}

void CDialogGround::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_painter) {
        QPainter painter(this);
        m_painter(painter);
    }
}

void CDialogGround::mousePressEvent(QMouseEvent* event)
{
    if (m_press && event->button() == Qt::LeftButton)
        m_press(event->position().toPoint());
    // The base class ignores the press, which then goes on to the parent.
    QWidget::mousePressEvent(event);
}
