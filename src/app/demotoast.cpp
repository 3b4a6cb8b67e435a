/*
 * Hands each message to Qt's tooltip, placed from the anchor's position on the screen.
 */
#include "demotoast.h"

#include <QPoint>
#include <QToolTip>
#include <QWidget>

void DemoToast::operator()(QWidget *anchor, const QString &text) const
{
    // Given the window's rectangle, the tooltip also disappears early when the cursor leaves that
    // area.
    QToolTip::showText(anchor->mapToGlobal(anchorPoint(anchor)), text, m_window, m_window->rect(), 2500);
}

QPoint DemoToast::anchorPoint(const QWidget *anchor)
{
    // An anchor 120 px wide gives (60, -12).
    return QPoint(anchor->width() / 2, -12);
}
