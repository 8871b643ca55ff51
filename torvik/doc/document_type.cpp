// document_type.cpp - the fields of the document type string.
#include "document_type.h"

#include "string_table.h"

namespace {

// The fields of string 129, newline-separated: window title, default name,
// type name, filter name, extension, shell type, shell display name.
enum Field { kWindowTitle, kDefaultName, kTypeName, kFilterName, kExtension };

QString field(Field which) {
    return res::loadString(res::kStrDocTemplate).section(QLatin1Char('\n'), which, which);
}

}  // namespace

namespace document_type {

QString defaultName() {
    return field(kDefaultName);
}

QString filterName() {
    return field(kFilterName);
}

QString extension() {
    return field(kExtension);
}

UserPrompts::FileRequest fileRequest(const QString& proposedName) {
    return {extension().mid(1), proposedName,
            filterName() + QStringLiteral(";;All files (*)")};
}

}  // namespace document_type
