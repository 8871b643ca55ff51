// tty_font_dialog.h - the font dialog of the TTY Font command: fixed-pitch
// fonts with their effects, plus the text colour, preselected with the
// terminal's current font and colour.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

class TtyFontDialog : public QDialog {
    Q_OBJECT
  public:
    TtyFontDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QFont selectedFont() const;
    QColor selectedColor() const { return color_; }
    void setSelectedColor(const QColor& color);

  private:
    void chooseColor();

    QFontDialog* fonts_;
    QPushButton* colorButton_;
    QColor color_;
};
