#pragma once

#include <QMainWindow>
#include <QPoint>

// The launcher's frameless, translucent main window. It has no title bar, so
// it watches every event of the application and turns a left press on its
// background into a window drag.
class DemoWindow : public QMainWindow
{
public:
    DemoWindow();
    ~DemoWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Prepares the unattended review when "--tamrik-review" is on the command
    // line; does nothing otherwise. Touches no member of the window.
    static void setupReviewMode(QWidget *window);

private:
    bool m_dragging;
    QPoint m_dragOffset;
};
