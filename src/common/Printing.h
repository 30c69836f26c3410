#pragma once

#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

namespace zuva {

// Where printed output goes: a PDF file, a printer by name, or (both empty) the system's default
// printer.
struct PrintTarget
{
    QString pdfFile;
    QString printerName;
};

// Points the printer at the target; false when there is no such printer.
bool aimPrinter(QPrinter &printer, const PrintTarget &target);

// Prints a copy of the document (so the shown one keeps its layout); a print that fails is
// reported through the dialog layer, never taken for done. False when it failed.
bool printCopy(const QTextDocument &document, QPrinter &printer, QWidget *parent);

// The message for a print with no printer to go to.
QString noPrinterMessage();

} // namespace zuva
