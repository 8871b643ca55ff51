// up_down_edit.cpp - digits-only field with clamped stepping arrows.
#include "up_down_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

UpDownEdit::UpDownEdit(QWidget* parent) : QWidget(parent) {
    edit_ = new QLineEdit(this);
    // The validator allows zero to ten digits: no sign, and an empty field is allowed. Ten digits
    // can exceed int, which is why step parses as qlonglong.
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edit_));
    // The filter catches the Up and Down keys in the field for stepping.
    edit_->installEventFilter(this);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    // Auto-repeat repeats clicked while an arrow is held, stepping repeatedly.
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });

    // Each arrow is half the field's height, so the two stacked match the field.
    const int arrowHeight = edit_->sizeHint().height() / 2;
    up_->setFixedSize(arrowHeight + 4, arrowHeight);
    down_->setFixedSize(arrowHeight + 4, arrowHeight);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit_);
    row->addLayout(arrows);
    setFocusProxy(edit_);
}

// The range only bounds stepping. The current text is not checked or changed.
void UpDownEdit::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void UpDownEdit::setValue(unsigned value) {
    edit_->setText(QString::number(value));
}

QString UpDownEdit::text() const {
    return edit_->text();
}

void UpDownEdit::setText(const QString& text) {
    edit_->setText(text);
}

void UpDownEdit::step(int direction) {
    bool ok = false;
    const qlonglong current = edit_->text().toLongLong(&ok);
    // In a range of 0..100, empty text starts from 0, so up gives 1. "150" up gives 151, clamped
    // to 100. "0" down gives -1, clamped to 0.
    const qlonglong start = ok ? current : minimum_;
    const qlonglong next = std::clamp<qlonglong>(start + direction, minimum_, maximum_);
    edit_->setText(QString::number(next));
}

bool UpDownEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // The Up/Down key is consumed here and never reaches the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
