/*
 * Small helpers that send a QPrinter to a PDF file or to a named or default system printer. They
 * print a document through the text-printing code and report a failure to the user through the
 * dialog layer.
 */
#include "Printing.h"

#include "Dialogs.h"
#include "TextPrint.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace zuva {

bool aimPrinter(QPrinter &printer, const PrintTarget &target)
{
    if (!target.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.pdfFile);
        return true;
    }
    // An empty name falls back to the system default. A null QPrinterInfo means there is no such
    // printer, or no default at all, and the printer is then left untouched.
    const QPrinterInfo info = target.printerName.isEmpty()
        ? QPrinterInfo::defaultPrinter()
        : QPrinterInfo::printerInfo(target.printerName);
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    return true;
}

bool printCopy(const QTextDocument &document, QPrinter &printer, QWidget *parent)
{
    printTextDocument(document, printer);
    // Printing gives up silently when the printer or file cannot be opened.
    if (printer.printerState() != QPrinter::Error)
        return true;
    dialogs().message(parent, QCoreApplication::translate("Printing", "打印"),
                      QCoreApplication::translate("Printing", "打印失败。"), Buttons::Ok,
                      Icon::Warning);
    return false;
}

QString noPrinterMessage()
{
    return QCoreApplication::translate("Printing", "没有可用的打印机。");
}

} // namespace zuva
