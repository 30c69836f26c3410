#pragma once

#include <QStringList>

// zvd rtf2txt FILE.rtf: prints the file's text as UTF-8, paragraphs as lines and the cells of a
// table row separated by tabs. `args` are the arguments after the command name.
int zvdRtf2Txt(const QStringList &args);
