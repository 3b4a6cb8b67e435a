#pragma once

#include <QString>

class QPoint;
class QWidget;

// Shows a message as a tooltip centred 12 px above an anchor widget for
// 2500 ms. Bound to the main window, which is the tooltip's widget; handlers
// hold their own copy.
class DemoToast
{
public:
    explicit DemoToast(QWidget *window)
        : m_window(window)
    {
    }

    void operator()(QWidget *anchor, const QString &text) const;

    // Where the message is asked for, in the anchor's coordinates.
    static QPoint anchorPoint(const QWidget *anchor);

private:
    QWidget *m_window;
};
