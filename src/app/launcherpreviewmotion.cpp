#include "launcherpreviewmotion.h"

#include <QLabel>

LauncherPreviewMotion::LauncherPreviewMotion(QLabel *background, const QRegion &clip, const QRect &button,
                                             const QColor &accent, bool rightSide)
    : QWidget(background, Qt::WindowFlags())
    , m_clip(clip)
    , m_button(button)
    , m_accent(accent)
    , m_rightSide(rightSide)
{
    setGeometry(background->rect());
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void LauncherPreviewMotion::paintEvent(QPaintEvent *)
{
}
