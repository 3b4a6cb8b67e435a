/*
 * Animates without stored positions: the timer only asks for a repaint, and each paint works out
 * its frame from the elapsed time. Late or merged repaints therefore make the motion coarser but
 * not slower.
 */
#include "launcherpreviewmotion.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSweepPeriod = 3.8;

// The fractional part, the whole part passing through a 32-bit integer.
double fraction(double value)
{
    return value - static_cast<int>(std::floor(value));
}

} // namespace

LauncherPreviewMotion::LauncherPreviewMotion(
    QLabel *background, const QRegion &clip, const QRect &button, const QColor &accent, bool rightSide)
    : QWidget(background, Qt::WindowFlags())
    , m_clip(clip)
    , m_button(button)
    , m_accent(accent)
    , m_rightSide(rightSide)
{
    // The size is taken once; the overlay does not follow a later resize of the label.
    setGeometry(background->rect());
    // Without a background of its own, the overlay leaves the artwork below visible between the
    // sparks.
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_clock.start();
    QObject::connect(&m_frameTimer, &QTimer::timeout, this, [this] { update(); });
    m_frameTimer.start(40);
}

LauncherPreviewMotion::Frame LauncherPreviewMotion::frameAt(
    qint64 elapsedMs, const QSize &size, bool rightSide, const QRect &button)
{
    const double t = static_cast<double>(elapsedMs) / 1000.0;
    const double width = size.width();
    const double height = size.height();
    // Columns run from 0 to 33 hundredths, so the sparks start within 0.60 to 0.93 of the width on
    // the right side, or 0.04 to 0.37 otherwise.
    const double band = rightSide ? 0.6 : 0.04;

    Frame frame;
    for (int i = 0; i < kSparkCount; ++i) {
        // 13 and 34 share no factor, so the 20 sparks get different columns: 0, 13, 26, 5 and so
        // on.
        const int column = (13 * i) % 34;
        const double x = (column / 100.0 + band) * width;
        const double sway = std::sin(i + t) * 11.0;
        const int speed = i % 9 + 17;
        // The divisor is the height of the whole climb, which makes speed pixels per second: at
        // height 640 the climb is 384 px, and 17 px/s takes about 22.6 s. The 57 px step per spark
        // spreads out their starts.
        const double f = fraction((speed * t + 57 * i) / (height * 0.6));
        // The alpha is 0 at both ends and 155 halfway, which hides the jump back to the bottom.
        frame.sparks[i].alpha = qRound(std::sin(f * kPi) * 155.0);
        frame.sparks[i].ellipse = QRectF((x + sway) - 2.8, (0.69 - f * 0.6) * height - 1.5, 5.6, 3.0);
    }

    const QRect r = button.adjusted(12, 7, -12, -7);
    const double g = fraction(t / kSweepPeriod);
    // The centre travels from 35 px before the inset button to 35 px past it. With left 100 and
    // width 200 it goes from 65 to 335, passing 200 at half time.
    frame.sweepCentre = g * (r.width() + 70) + (r.left() - 35);
    frame.sweepStart = QPointF(frame.sweepCentre - 30.0, r.top());
    frame.sweepStop = QPointF(frame.sweepCentre + 25.0, r.bottom());
    frame.sweepRect = QRectF(r);
    return frame;
}

void LauncherPreviewMotion::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(painter, m_clock.elapsed());
}

void LauncherPreviewMotion::drawFrame(QPainter &painter, qint64 elapsedMs) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRegion(m_clip, Qt::ReplaceClip);
    const Frame frame = frameAt(elapsedMs, size(), m_rightSide, m_button);
    painter.setPen(Qt::NoPen);

    for (const Spark &spark : frame.sparks) {
        QColor colour = m_accent;
        // Replaces any alpha the accent itself carries.
        colour.setAlpha(spark.alpha);
        painter.setBrush(QBrush(colour, Qt::SolidPattern));
        painter.drawEllipse(spark.ellipse);
    }

    QLinearGradient sweep(frame.sweepStart, frame.sweepStop);
    sweep.setColorAt(0.0, Qt::transparent);
    sweep.setColorAt(0.5, QColor(255, 242, 180, 73));
    sweep.setColorAt(1.0, Qt::transparent);
    painter.setBrush(QBrush(sweep));
    // The whole inset button is filled each time; beyond its two ends the gradient continues in
    // its transparent end colours, so just the moving band shows.
    painter.drawRoundedRect(frame.sweepRect, 8.0, 8.0, Qt::AbsoluteSize);
}
