// The floor for the launcher's "--snapshot" run: the same work with nothing
// else. Loads and scales the artwork into a 960 x 640 translucent window with
// one web view, shows it, processes events once, grabs it and saves the PNG.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QSaveFile>
#include <QWebView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    window.resize(960, 640);

    auto *central = new QWidget(&window);
    window.setCentralWidget(central);
    central->resize(window.size());

    QPixmap canvas(central->size());
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(
            QRectF(canvas.rect()), QPixmap(QStringLiteral(":/merovane/background-v1.png")), QRectF());
    }
    auto *label = new QLabel(central);
    label->setGeometry(central->rect());
    label->setPixmap(canvas);

    auto *view = new QWebView(central);
    view->setGeometry(448, 251, 420, 127);
    view->setHtml(QStringLiteral("<html><body style='background:transparent'></body></html>"));

    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    QSaveFile file(QStringLiteral("floor.png"));
    if (!file.open(QIODevice::WriteOnly) || !window.grab().save(&file, "PNG"))
        return 1;
    return file.commit() ? 0 : 1;
}
