// recent_file_list.cpp - the recent-file list and its menu entries.
#include "recent_file_list.h"

#include "profile.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("Recent File List");
// This property marks the actions that refresh creates, so the next refresh deletes only those and
// leaves the menu's own items in place.
const char kEntryProperty[] = "recentFileEntry";

QString entryName(int index) {
    // Index 0 is stored as "File1" and index 5 (kSize - 1) as "File6".
    return QStringLiteral("File%1").arg(index + 1);
}

}  // namespace

RecentFileList::RecentFileList(QObject* parent) : QObject(parent) {}

void RecentFileList::load() {
    entries_.clear();
    // Empty values are skipped, so gaps close up. With File1 and File3 set and File2 empty, load
    // gives two entries.
    for (int i = 0; i < kSize; ++i) {
        const QString path = profile::getString(kSection, entryName(i));
        if (!path.isEmpty())
            entries_.append(path);
    }
}

void RecentFileList::save() const {
    auto store = profile::open();  // one store object: written to disk once
    for (int i = 0; i < kSize; ++i)
        store->setValue(profile::key(kSection, entryName(i)),
                        i < entries_.size() ? entries_[i] : QString());
}

void RecentFileList::add(const QString& path) {
    // Removing the path first keeps each path listed once. The trim then drops the oldest: a
    // seventh distinct path pushes the sixth entry out.
    entries_.removeAll(path);
    entries_.prepend(path);
    while (entries_.size() > kSize)
        entries_.removeLast();
}

void RecentFileList::remove(const QString& path) {
    entries_.removeAll(path);
}

void RecentFileList::attach(QMenu* menu, QAction* placeholder,
                            std::function<void(const QString&)> open) {
    // The entries are rebuilt every time the menu opens, so changes made by add and remove appear
    // without touching the menu.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu, placeholder, open] { refresh(menu, placeholder, open); });
}

void RecentFileList::refresh(QMenu* menu, QAction* placeholder,
                             const std::function<void(const QString&)>& open) {
    for (QAction* old : menu->actions()) {
        if (old->property(kEntryProperty).toBool())
            delete old;
    }
    // While the list has entries, the greyed placeholder is hidden and the entries are inserted in
    // front of it.
    placeholder->setVisible(entries_.isEmpty());
    for (int i = 0; i < entries_.size(); ++i) {
        const QString path = entries_[i];
        auto* entry = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)), menu);
        entry->setProperty(kEntryProperty, true);
        entry->setStatusTip(placeholder->statusTip());  // "Open this document"
        connect(entry, &QAction::triggered, this, [open, path] { open(path); });
        menu->insertAction(placeholder, entry);
    }
}
