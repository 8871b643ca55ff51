// tty_font_dialog.cpp - font, effects and colour of the terminal text.
#include "tty_font_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A QFontDialog is embedded as a page, followed by a colour row and OK/Cancel. The result is read
// afterwards through selectedFont and selectedColor.
TtyFontDialog::TtyFontDialog(const QFont& font, const QColor& color, QWidget* parent)
    : QDialog(parent), fonts_(new QFontDialog(font, this)), colorButton_(new QPushButton(this)) {
    setWindowTitle(tr("Font"));
    // Embedded: the font page without its own buttons, ours end the dialog.
    fonts_->setWindowFlags(Qt::Widget);
    // The font list is limited to monospaced fonts, and the non-native dialog is used so it can be
    // embedded.
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::MonospacedFonts |
                       QFontDialog::DontUseNativeDialog);
    fonts_->setCurrentFont(font);
    // Stores the colour and builds the button's swatch.
    setSelectedColor(color);
    connect(colorButton_, &QPushButton::clicked, this, &TtyFontDialog::chooseColor);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(tr("&Color:"), this));
    colorRow->addWidget(colorButton_);
    colorRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
}

QFont TtyFontDialog::selectedFont() const {
    return fonts_->currentFont();
}

void TtyFontDialog::setSelectedColor(const QColor& color) {
    color_ = color;
    // The button icon is a 40x14 pixmap filled with the colour.
    QPixmap swatch(40, 14);
    swatch.fill(color);
    colorButton_->setIcon(QIcon(swatch));
    colorButton_->setIconSize(swatch.size());
}

void TtyFontDialog::chooseColor() {
    const QColor chosen = QColorDialog::getColor(color_, this, tr("Text color"));
    // QColorDialog::getColor returns an invalid colour when the user cancels, so the previous
    // colour stays.
    if (chosen.isValid())
        setSelectedColor(chosen);
}
