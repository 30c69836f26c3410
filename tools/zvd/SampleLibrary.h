#pragma once

#include <QStringList>
#include <QTextStream>

// zvd sample OUT.zvd [MANIFEST]: builds a library from a manifest (samples/library.json unless
// named) and the sources beside it.
int zvdSample(const QStringList &args, QTextStream &out);
