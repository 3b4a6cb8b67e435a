// The floor for the launcher's steady animation cost: an empty frameless,
// translucent 960 x 640 window, like the launcher's, repainted as a whole
// every 40 ms and nothing else.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.resize(960, 640);

    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, &window, [&window] { window.update(); });
    frames.start(40);

    window.show();
    return QApplication::exec();
}
