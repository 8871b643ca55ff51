// customize_sheet.h - the "Customize" sheet of the toolbar manager: a page
// listing the toolbars with the look switches, and a "Command" page whose
// button groups can be dragged onto the toolbars.
#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class SECToolBarManager;

class SECCustomizeSheet : public QDialog {
    Q_OBJECT
  public:
    SECCustomizeSheet(const QString& title, const QString& commandPageTitle,
                      SECToolBarManager& manager, QWidget* parent = nullptr);
    ~SECCustomizeSheet() override;

    QTabWidget* pages() const { return pages_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QWidget* buildToolBarPage();
    QWidget* buildCommandPage(const QString& title);
    QWidget* buildGroupButtons(const QList<int>& commands);
    void fillToolBarList();
    void toolBarChecked(int row);
    void newToolBar();
    void resetSelected();

    SECToolBarManager& manager_;
    QTabWidget* pages_ = nullptr;
    QListWidget* toolBarList_ = nullptr;
    QListWidget* groupList_ = nullptr;
    QStackedWidget* groupButtons_ = nullptr;
};
