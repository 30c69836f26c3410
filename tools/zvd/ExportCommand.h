#pragma once

#include <QStringList>
#include <QTextStream>

// A document as one file: HTML, Markdown or text, chosen by the output's extension.
int zvdExport(const QStringList &args, QTextStream &out);
