#pragma once

#include <QStringList>

// zvd doc2txt FILE.doc: prints the main text of a Word 97-2003 document as UTF-8, one line per
// paragraph, table cells separated by tabs. Returns the exit code.
int zvdDoc2Txt(const QStringList &args);
