// help_window.h - the program's help window: the user guide (HTML, from
// docs/) in a browser window of the program itself.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // The guide's start page: beside the installed program, else in the
    // source tree the program was built from; empty when neither exists.
    static QString guidePath();
    // Shows the one help window (created on first use) at its start page,
    // or at the start page's section with the given anchor; false when the
    // guide cannot be found.
    static bool showGuide(QWidget* owner, const QString& anchor = QString());

    explicit HelpWindow(const QString& startPage, QWidget* owner = nullptr);
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};
