// page_setup_dlg.h - OEPageSetupDlg, the "Page Setup" dialog (template
// 22702): the header and footer templates ("&f" the document name, "&p" the
// page number, strftime codes such as "%c" the time) and, for each, whether
// it shows the file's time or the time of printing. The values come from
// the profile section "PageSetup" when the dialog is made and go back to it
// on OK.
#pragma once

#include <QDialog>

#include "print_layout.h"

class QLineEdit;
class QRadioButton;
class SECEditProfile;

class OEPageSetupDlg : public QDialog {
    Q_OBJECT
  public:
    // Control ids of the template.
    enum : int {
        kIdHeader = 104,
        kIdFooter = 107,
        kIdHeaderFileTime = 109,
        kIdHeaderSystemTime = 110,
        kIdFooterFileTime = 111,
        kIdFooterSystemTime = 112,
    };

    OEPageSetupDlg(SECEditProfile& profile, QWidget* parent = nullptr);

    // The values as loaded, and as the controls show them now.
    const SECEditPageSetup& loaded() const { return loaded_; }
    SECEditPageSetup values() const;
    void setValues(const SECEditPageSetup& values);

    // OK: writes the four values to the profile.
    void accept() override;

  private:
    QLineEdit* header_;
    QLineEdit* footer_;
    QRadioButton* headerFileTime_;
    QRadioButton* headerSystemTime_;
    QRadioButton* footerFileTime_;
    QRadioButton* footerSystemTime_;
    SECEditProfile& profile_;
    SECEditPageSetup loaded_;
};
