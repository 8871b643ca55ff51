// page_setup_dlg.cpp - the Page Setup dialog.
#include "page_setup_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ansi_text.h"
#include "edit_profile.h"

namespace {

// One template row: the label and edit, then the two time choices.
struct TemplateRow {
    QLineEdit* edit;
    QRadioButton* fileTime;
    QRadioButton* systemTime;
};

// Lays out one template over two grid rows: the caption in column 0 and the edit across columns 1
// and 2 on row, then the two time buttons on row + 1, so callers must leave two rows per template.
// Each control's object name is its template id. The button group makes the pair exclusive within
// this row only; it is parented to the grid, so it goes with the layout.
TemplateRow AddTemplateRow(QGridLayout* grid, int row, const QString& label, int editId, int fileId,
                           int systemId) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::number(editId));
    auto* caption = new QLabel(label);
    // The buddy lets the label's "&" mnemonic move focus to the edit.
    caption->setBuddy(edit);
    auto* fileTime = new QRadioButton(QStringLiteral("File Time"));
    fileTime->setObjectName(QString::number(fileId));
    auto* systemTime = new QRadioButton(QStringLiteral("System Time"));
    systemTime->setObjectName(QString::number(systemId));
    auto* group = new QButtonGroup(grid);
    group->addButton(fileTime);
    group->addButton(systemTime);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    grid->addWidget(fileTime, row + 1, 1);
    grid->addWidget(systemTime, row + 1, 2);
    return {edit, fileTime, systemTime};
}

}  // namespace

OEPageSetupDlg::OEPageSetupDlg(SECEditProfile& profile, QWidget* parent)
    : QDialog(parent), profile_(profile) {
    setWindowTitle(QStringLiteral("Page Setup"));
    auto* grid = new QGridLayout;
    // The header takes grid rows 0 and 1 and the footer rows 2 and 3.
    const TemplateRow header = AddTemplateRow(grid, 0, QStringLiteral("&Header:"), kIdHeader,
                                              kIdHeaderFileTime, kIdHeaderSystemTime);
    const TemplateRow footer = AddTemplateRow(grid, 2, QStringLiteral("&Footer:"), kIdFooter,
                                              kIdFooterFileTime, kIdFooterSystemTime);
    header_ = header.edit;
    headerFileTime_ = header.fileTime;
    headerSystemTime_ = header.systemTime;
    footer_ = footer.edit;
    footerFileTime_ = footer.fileTime;
    footerSystemTime_ = footer.systemTime;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The footer edit shares the header's grid columns, so this minimum of about 40 average
    // characters widens both.
    header_->setMinimumWidth(header_->fontMetrics().averageCharWidth() * 40);
    // loaded_ keeps the profile's values as read here, so loaded() still reports them after the
    // user changes the controls.
    loaded_.Load(profile_);
    setValues(loaded_);
}

SECEditPageSetup OEPageSetupDlg::values() const {
    SECEditPageSetup values;
    values.headerTemplate = QStringToAnsi(header_->text());
    values.footerTemplate = QStringToAnsi(footer_->text());
    // The pair is exclusive and setValues always checks one of them, so File Time being checked
    // gives 0.
    values.headerTime = headerSystemTime_->isChecked() ? 1 : 0;
    values.footerTime = footerSystemTime_->isChecked() ? 1 : 0;
    return values;
}

// Any time value other than 1 checks File Time; for example, a stored 2 shows File Time, and
// values() then gives 0.
void OEPageSetupDlg::setValues(const SECEditPageSetup& values) {
    header_->setText(AnsiToQString(values.headerTemplate));
    footer_->setText(AnsiToQString(values.footerTemplate));
    (values.headerTime == 1 ? headerSystemTime_ : headerFileTime_)->setChecked(true);
    (values.footerTime == 1 ? footerSystemTime_ : footerFileTime_)->setChecked(true);
}

// The profile is written before the dialog closes, so it holds the new values when exec returns
// Accepted; Cancel writes nothing.
void OEPageSetupDlg::accept() {
    values().Save(profile_);
    QDialog::accept();
}
