#include "demoprogress.h"

#include "ui_updater.h"

#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

constexpr int kTickMs = 90;

const char *const kPackFiles[]
    = { "data/world.pak", "data/skills.pak", "ui/interface.pak", "sound/battle.pak" };
constexpr int kPackFileCount = int(sizeof(kPackFiles) / sizeof(kPackFiles[0]));

} // namespace

void DemoProgressTick::operator()() const
{
    const int phase = *m_counter % kCycle;

    const int total = std::min(phase / 2, 100);
    m_ui->downloadProgress_Total->setValue(total);
    m_ui->downloadProgress_Current->setValue(total == 100 ? 100 : (7 * phase) % 101);
    m_ui->btnStartGame->setEnabled(true);

    if (phase < 20) {
        m_ui->lblUpdateMsg1->setText(QStringLiteral("Đang kết nối máy chủ cập nhật…"));
        m_ui->lblUpdateMsg2->setText(QStringLiteral("Đang kiểm tra phiên bản client"));
    } else if (phase < 200) {
        const QString packFile = QString::fromUtf8(kPackFiles[(phase / 45) % kPackFileCount]);
        const double speed = (phase % 32) / 10.0 + 8.4;
        m_ui->lblUpdateMsg1->setText(QStringLiteral("Đang tải: %1").arg(packFile));
        // arg() without %L formats in the C locale: a full stop, no grouping.
        m_ui->lblUpdateMsg2->setText(
            QStringLiteral("%1%  ·  %2 MB/s  ·  DEMO").arg(total).arg(speed, 0, 'f', 1));
    } else if (phase < 225) {
        m_ui->lblUpdateMsg1->setText(QStringLiteral("Đang kiểm tra dữ liệu…"));
        m_ui->lblUpdateMsg2->setText(QStringLiteral("Xác minh tập tin hoàn tất"));
    } else {
        m_ui->lblUpdateMsg1->setText(QStringLiteral("Cập nhật hoàn tất · Sẵn sàng vào game"));
        m_ui->lblUpdateMsg2->setText(QStringLiteral("Bản trình diễn · Kéo nền để di chuyển"));
    }

    // Past the largest int the counter wraps to the smallest value with the
    // same phase as the next count, so the cycle goes on unbroken (after
    // about six years of ticks without a run-again).
    constexpr int kMax = std::numeric_limits<int>::max();
    *m_counter = *m_counter < kMax ? *m_counter + 1 : kMax % kCycle + 1;
}

DemoProgress startDemoProgress(QWidget *window, Ui_Updater *ui)
{
    auto *timer = new QTimer(window);
    timer->setProperty("tamrikDemoProgress", true);
    auto *counter = new int(0);
    // The counter lives exactly as long as its timer.
    QObject::connect(timer, &QObject::destroyed, [counter] { delete counter; });
    const DemoProgressTick tick(ui, counter);
    QObject::connect(timer, &QTimer::timeout, tick);
    timer->start(kTickMs);
    tick();
    return { timer, counter };
}

void StartGameClicked::operator()() const
{
    m_timer->stop();
    m_ui->lblUpdateMsg1->setText(QStringLiteral("Chào mừng anh hùng bước vào giang hồ!"));
    m_ui->lblUpdateMsg2->setText(QStringLiteral("DEMO · Không khởi chạy game thật"));
    m_showDemoToast(m_ui->btnStartGame, QStringLiteral("Trình diễn vào game — nhấn CẬP NHẬT để chạy lại"));
}

void RunAgainClicked::operator()() const
{
    *m_counter = 0;
    m_timer->start(kTickMs);
    m_tick();
}
