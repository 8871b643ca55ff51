// pictures.h - the program's pictures, drawn in code: toolbar button images
// (16 by 15 pixels), the program and document icons and the splash picture.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace res {

inline constexpr int kButtonWidth = 16;
inline constexpr int kButtonHeight = 15;
inline constexpr int kSplashWidth = 516;
inline constexpr int kSplashHeight = 310;

// The button image of a command; a null pixmap when the command has none.
QPixmap buttonImage(int commandId);
// The commands whose images make up a toolbar image resource (128 or 255),
// in resource order; empty for an unknown resource.
QList<int> toolbarImageCommands(int resourceId);

QIcon programIcon();
// The program icon at one size, size by size pixels.
QPixmap programIconPixmap(int size);
QPixmap splashPicture();

}  // namespace res
