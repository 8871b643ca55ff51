// color_ref.h - colours as the settings store keeps them: one int holding
// red | green << 8 | blue << 16.
#pragma once

#include <QColor>

inline QColor colorFromRef(int ref) {
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

inline int refFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
