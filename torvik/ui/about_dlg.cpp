// about_dlg.cpp - the About box.
#include "about_dlg.h"

#include "pictures.h"
#include "static_link.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// link_ is created in the initializer list, so link() is valid as soon as the object exists.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), link_(new CStaticLink(QString(), this)) {
    setWindowTitle(tr("About Torvik"));
    auto* icon = new QLabel(this);
    icon->setPixmap(res::programIcon().pixmap(48, 48));
    auto* version = new QLabel(tr("Torvik Version 1.20"), this);
    auto* rights = new QLabel(tr("Copyright \u00a9 2026 Marovex. All rights reserved."), this);
    auto* maker = new QLabel(tr("Marovex Control Boards"), this);
    auto* support =
        new QLabel(tr("Support programs for Marovex control boards are available from"), this);
    support->setWordWrap(true);
    link_->setObjectName(QStringLiteral("link1010"));
    // The same constant serves as both the visible text and the link's target.
    link_->setText(QString::fromLatin1(kWebAddress));
    link_->setTarget(QString::fromLatin1(kWebAddress));
    link_->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* head = new QGridLayout;
    // The icon spans the three text rows in column 0, aligned to the top, while column 1 takes the
    // spare width.
    head->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    head->addWidget(version, 0, 1);
    head->addWidget(rights, 1, 1);
    head->addWidget(maker, 2, 1);
    head->setColumnStretch(1, 1);
    // Passing this makes the vertical layout the dialog's own layout, holding the grid above.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(12);
    layout->addWidget(support);
    layout->addWidget(link_);
    layout->addWidget(buttons);
}
