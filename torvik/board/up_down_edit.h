// up_down_edit.h - a digits-only field with an up-down control beside it.
//
// The arrows (and the Up and Down keys in the field) step the number within
// the control's range; typing is free, so a number outside that range can
// be entered and is judged by whoever reads the field.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDownEdit : public QWidget {
    Q_OBJECT
  public:
    explicit UpDownEdit(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);

    void setValue(unsigned value);
    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return edit_; }

    // One step up (+1) or down (-1), clamped to the range.
    void step(int direction);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* edit_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 100;
};
