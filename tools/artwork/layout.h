#pragma once

#include <QRectF>

// Everything is laid out in the coordinates of the 960 x 640 launcher window;
// the artwork is painted at kScale so that the window shows it at 0.625.
namespace Layout {

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 640;
constexpr qreal kScale = 1.6;

// The form's widgets, at their window rectangles.
namespace Form {
constexpr QRectF btnOpenAutoPK(96, 507, 129, 39);
constexpr QRectF btnBatAuto(239, 507, 128, 39);
constexpr QRectF btnStartGame(386, 499, 190, 57);
constexpr QRectF btnOpenConfigDlg(599, 507, 131, 39);
constexpr QRectF btnStartStop(751, 507, 131, 39);
constexpr QRectF btnHide(844, 95, 29, 28);
constexpr QRectF btnExit(878, 95, 30, 28);
constexpr QRectF webView(448, 251, 420, 127);
constexpr QRectF rbtnResolution1024(455, 396, 205, 30);
constexpr QRectF rbtnResolution800(679, 396, 194, 30);
constexpr QRectF downloadProgressTotal(411, 438, 462, 16);
constexpr QRectF lblUpdateMsg1(411, 456, 462, 16);
constexpr QRectF lblUpdateMsg2(411, 472, 462, 16);

constexpr QRectF actionButtons[] = { btnOpenAutoPK, btnBatAuto, btnOpenConfigDlg, btnStartStop };
} // namespace Form

// The launcher's own shape and the areas it is divided into.
namespace Frame {
// Wide enough that the sparks, swaying up to 11 px either side of their
// columns from 4 % of the width, stay over opaque pixels.
constexpr QRectF body(23, 70, 914, 520);
constexpr qreal cornerNotch = 22;
// Medallion rising from the top edge, holding the emblem.
constexpr QPointF crestCentre(480, 64);
constexpr qreal crestRadius = 40;
constexpr qreal crestFillet = 10;
// Shallow lens under the start button.
constexpr qreal footDepth = 18;
constexpr qreal footRadius = 250;
constexpr qreal footFillet = 12;
// Dark plate on the right holding the news, the size choice and the progress.
constexpr QRectF sidePanel(398, 204, 494, 290);
// Band along the bottom edge holding the action buttons.
constexpr qreal dockTop = 494;
constexpr QRectF windowButtonPlate(836, 88, 80, 42);
} // namespace Frame

} // namespace Layout
