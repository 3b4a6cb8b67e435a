#pragma once

#include <QColor>

// The launcher's colours: warm gold on dark bronze.
namespace Palette {
inline const QColor gold(0xee, 0xb2, 0x45);
inline const QColor brightGold(0xf6, 0xb9, 0x4f);
inline const QColor paleGold(0xff, 0xf0, 0xb7);
inline const QColor cream(0xff, 0xed, 0xc8);
inline const QColor darkGold(0x8d, 0x48, 0x0d);
inline const QColor bronze(0x30, 0x20, 0x14);
inline const QColor deepBronze(0x1a, 0x11, 0x0a);
} // namespace Palette
