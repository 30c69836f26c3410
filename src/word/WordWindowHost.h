#pragma once

#include "WordHost.h"
#include "common/Printing.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace zuva {

class WordWindow;

// The Word stand-in's host in the program: prints through Qt and shows each visible
// application's active document in a window of its own. Installed by the program once the
// QApplication exists; it uninstalls itself when destroyed.
class WordWindowHost : public WordHost
{
public:
    // With a file name, printing writes a PDF there instead of using a printer.
    explicit WordWindowHost(const QString &pdfOutput = {});
    ~WordWindowHost() override;

    void setPdfOutput(const QString &fileName) { m_pdfOutput = fileName; }
    QString pdfOutput() const { return m_pdfOutput; }
    // The printer PrintOut uses; empty means the system's default printer.
    void setPrinterName(const QString &name) { m_printerName = name; }
    QString printerName() const { return m_printerName; }
    PrintTarget printTarget() const { return {m_pdfOutput, m_printerName}; }

    void printOut(WordDocument &document) override;
    void setVisible(WordApplication &application, bool visible) override;

private:
    WordWindow *windowFor(const WordApplication &application);

    QString m_pdfOutput;
    QString m_printerName;
    QList<QPointer<WordWindow>> m_windows;
};

} // namespace zuva
