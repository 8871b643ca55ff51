// recent_file_list.h - the list of the most recently opened files (6
// entries), kept in the settings store's section "Recent File List" as
// "File1" to "File6", and shown in the File menus in place of the greyed
// "Recent File" item while it is not empty.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;

class RecentFileList : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSize = 6;

    explicit RecentFileList(QObject* parent = nullptr);

    void load();
    void save() const;
    // Puts a file at the top (moving it up when listed already).
    void add(const QString& path);
    void remove(const QString& path);
    QStringList entries() const { return entries_; }

    // Keeps the menu's entries current each time it opens; `placeholder`
    // is the menu's "Recent File" item, whose status prompt the entries
    // share; `open` is called with the entry chosen.
    void attach(QMenu* menu, QAction* placeholder, std::function<void(const QString&)> open);

  private:
    void refresh(QMenu* menu, QAction* placeholder,
                 const std::function<void(const QString&)>& open);

    QStringList entries_;
};
