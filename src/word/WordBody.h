#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace zuva {

// A stored Word body, unpacked: "BDOC", the draw aspect (1 content, 4 icon) and the size N as
// little-endian 32-bit values, then N bytes of compound file: the Word document itself.
constexpr int wordBodyHeaderSize = 12;

// The compound file inside an unpacked body. Throws zuva::Error when the signature is missing
// or the stated size runs past the end.
QByteArray unwrapWordBody(const QByteArray &body);

// Wraps a .doc file into the stored layout.
QByteArray wrapWordBody(const QByteArray &docFile, quint32 drawAspect = 1);

// Reads an unpacked body into the text document. Throws zuva::Error as the readers do.
void readWordBody(const QByteArray &body, QTextDocument &into);

// The document shown in place of a body that cannot be read; it is installed in the program
// folder and never written.
QString editErrPath(const QString &programFolder);
void readEditErr(const QString &programFolder, QTextDocument &into);

} // namespace zuva
