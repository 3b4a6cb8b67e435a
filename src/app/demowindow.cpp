/*
 * Moves the window by its background through an event filter on the whole application. A left
 * press stores the cursor's offset from the frame's corner, later moves apply it, and a release
 * ends the drag.
 */
#include "demowindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWebView>

DemoWindow::DemoWindow()
    : QMainWindow(nullptr, Qt::WindowFlags())
    , m_dragging(false)
    , m_dragOffset(0, 0)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // The application object must exist before the window is constructed.
    QCoreApplication::instance()->installEventFilter(this);
    DemoWindow::setupReviewMode(this);
}

DemoWindow::~DemoWindow()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool DemoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here, repaints and timers
    // included, some for WebKit objects that are still being built: only a
    // mouse event of our own widgets matters, and the object is looked at
    // only then.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    // Dialogs are windows of their own, so presses in them never start a drag here.
    if (!watched || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != this)
        return false;

    if (type == QEvent::MouseButtonRelease)
        m_dragging = false;

    if (type == QEvent::MouseMove && m_dragging) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // If the release went unseen, the first move without the left button held ends the drag.
        if (move->buttons() & Qt::LeftButton) {
            // Pressed at (500, 300) with the frame at (400, 200), the offset is (100, 100); a
            // cursor at (530, 310) puts the window at (430, 210).
            this->move(move->globalPos() - m_dragOffset);
            return true;
        }
        m_dragging = false;
    }

    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (qobject_cast<QAbstractButton *>(watched) || qobject_cast<QWebView *>(watched)
            || watched->inherits("QWebView"))
            return QMainWindow::eventFilter(watched, event);

        // A press may land on a child of the web view, so its ancestors are checked too.
        for (QObject *object = watched; object && object != this; object = object->parent()) {
            if (qobject_cast<QWebView *>(object))
                return false;
        }

        m_dragging = true;
        m_dragOffset = static_cast<QMouseEvent *>(event)->globalPos() - frameGeometry().topLeft();
        // The press is consumed: the widget under the cursor does not receive it.
        return true;
    }

    return QMainWindow::eventFilter(watched, event);
}
