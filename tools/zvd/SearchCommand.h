#pragma once

#include <QStringList>
#include <QTextStream>

// zvd search IN.zvd TEXT [--case] [--in docs,notes,materials,guides] [--formats rtf,word]
int zvdSearch(const QStringList &args, QTextStream &out);
