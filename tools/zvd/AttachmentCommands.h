#pragma once

#include "Command.h"

// zvd attachments IN.zvd NAME FOLDER_ID: one line per attachment, sections in tree order.
int zvdAttachments(const QStringList &args, QTextStream &out);
// zvd extract IN.zvd ATTACHMENT_ID DIR: writes one attachment into DIR, prints the path.
int zvdExtract(const QStringList &args, QTextStream &out);
