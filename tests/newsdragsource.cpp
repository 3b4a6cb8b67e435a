// A separate program to drag from, for the news input test: a small window at
// a given place that starts one drag of a link, a file or a text when the
// left button is pressed and moved on it. It prints "ready" once it is on the
// screen and "drop <action>" when the drag has ended.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class DragSource : public QWidget
{
public:
    DragSource(QString kind, QString payload)
        : m_kind(std::move(kind))
        , m_payload(std::move(payload))
    {
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_started)
            return;
        m_started = true;
        auto *data = new QMimeData;
        if (m_kind == QLatin1String("text"))
            data->setText(m_payload);
        else
            data->setUrls(
                { m_kind == QLatin1String("file") ? QUrl::fromLocalFile(m_payload) : QUrl(m_payload) });
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        std::printf("drop %d\n", int(action));
        std::fflush(stdout);
        QApplication::quit();
    }

    // A widget paints only once X has mapped and exposed its window; before
    // that a press at its place goes to whatever is below.
    void paintEvent(QPaintEvent *) override
    {
        if (m_ready || !windowHandle()->isExposed())
            return;
        m_ready = true;
        std::printf("ready\n");
        std::fflush(stdout);
    }

private:
    QString m_kind;
    QString m_payload;
    bool m_started = false;
    bool m_ready = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    DragSource source(arguments.at(1), arguments.at(2));
    source.setWindowFlags(Qt::FramelessWindowHint);
    source.setGeometry(arguments.at(3).toInt(), arguments.at(4).toInt(), 80, 60);
    source.show();
    return QApplication::exec();
}
