// document_type.h - the program's one document type, BASIC source files, as
// string 129 describes it: the default name of a new document, the file
// dialogs' filter and the default extension.
#pragma once

#include "user_prompts.h"

#include <QString>

namespace document_type {

// "untitled": new documents are named "untitled1", "untitled2", ...
QString defaultName();
// "Basic source code (*.bas)"
QString filterName();
// ".bas"
QString extension();

// What the Open and Save As dialogs show: the type's filter, then every
// file; `proposedName` is the name offered first.
UserPrompts::FileRequest fileRequest(const QString& proposedName = {});

}  // namespace document_type
