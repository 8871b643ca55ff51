// about_dlg.h - CAboutDlg, the "About Torvik" box with the program's icon,
// version and a link to the maker's web site.
#pragma once

#include <QDialog>

class CStaticLink;

class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr char kWebAddress[] = "https://www.marovex.example/";

    explicit CAboutDlg(QWidget* parent = nullptr);

    CStaticLink* link() const { return link_; }

  private:
    CStaticLink* link_;
};
