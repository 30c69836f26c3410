// zvd: the command-line tool over document files.

#include "AttachmentCommands.h"
#include "Command.h"
#include "ExportCommand.h"
#include "LibraryCommands.h"
#include "OutputCommands.h"
#include "Printable.h"
#include "SampleLibrary.h"
#include "SearchCommand.h"
#include "TextCommands.h"
#include "common/Error.h"
#include "common/Version.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const Command commands[] = {
    {"pack", "DB OUT.zvd", "packs a database into a document file", 2, 2, zvdPack},
    {"unpack", "IN.zvd OUT.db", "unpacks a document file into a database", 2, 2, zvdUnpack},
    {"sample", "OUT.zvd [MANIFEST]", "builds the sample library", 1, 2, zvdSample},
    {"ls", "IN.zvd", "lists the folders and documents", 1, 1, zvdList},
    {"version", "IN.zvd", "checks (and upgrades a copy of) the database version", 1, 1, zvdVersion},
    {"tree", "IN.zvd NAME FOLDER_ID", "prints a document's section tree", 3, 3, zvdTree},
    {"text", "IN.zvd NAME FOLDER_ID", "prints every section's title and text", 3, 3, zvdText},
    {"rtf2txt", "FILE.rtf", "prints the text of a rich-text file", 1, 1, zvdRtf2Txt},
    {"doc2txt", "FILE.doc", "prints the text of a Word document", 1, 1, zvdDoc2Txt},
    {"stats", "IN.zvd NAME FOLDER_ID", "prints each section's character counts", 3, 3, zvdStats},
    {"pdf", "IN.zvd NAME FOLDER_ID OUT.pdf [--section ID]", "prints a document into a PDF file", 4,
     6, zvdPdf},
    {"export", "IN.zvd NAME FOLDER_ID OUT", "writes a document as one .html, .md or .txt file", 4,
     4, zvdExport},
    {"search", "IN.zvd TEXT [--case] [--in docs,notes,materials,guides] [--formats rtf,word]",
     "lists the documents and attachments holding a text", 2, 7, zvdSearch},
    {"attachments", "IN.zvd NAME FOLDER_ID", "lists a document's attachments", 3, 3,
     zvdAttachments},
    {"extract", "IN.zvd ATTACHMENT_ID DIR", "writes one attachment into a folder", 3, 3,
     zvdExtract},
};

// One line: the developer's SQL that a database message ends with is no help here, and a name
// from the file may hold any character.
QString oneLine(QString text)
{
    const qsizetype sql = text.indexOf(QLatin1StringView("\nSQL"));
    if (sql >= 0)
        text.truncate(sql);
    return printableField(text.replace(u'\n', QStringLiteral("; ")));
}

void printUsage(FILE *to)
{
    // The help line names every command, "help" too.
    std::fputs("usage: zvd COMMAND ARGUMENTS\n\ncommands:\n", to);
    std::fprintf(to, "  zvd %-8s %-22s %s\n", "help", "", "shows this text");
    std::fprintf(to, "  zvd %-31s %s\n", "--version", "shows the version");
    for (const Command &c : commands) {
        // A long usage puts its text on a line of its own, where the others start theirs.
        if (std::strlen(c.usage) > 22)
            std::fprintf(to, "  zvd %-8s %s\n  %-35s %s\n", c.name, c.usage, "", c.what);
        else
            std::fprintf(to, "  zvd %-8s %-22s %s\n", c.name, c.usage, c.what);
    }
    std::fputs("\nFOLDER_ID is the ID of a folder as zvd ls shows it.\n", to);
}

} // namespace

int main(int argc, char **argv)
{
    // Printing and exporting lay text out: that needs the GUI library's fonts, though no display.
    const bool printing
        = argc > 1 && (qstrcmp(argv[1], "pdf") == 0 || qstrcmp(argv[1], "export") == 0);
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(printing ? new QGuiApplication(argc, argv)
                                                         : new QCoreApplication(argc, argv));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1StringView("--help")
        || args.first() == QLatin1StringView("-h") || args.first() == QLatin1StringView("help")) {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 1 : 0;
    }
    if (args.first() == QLatin1StringView("--version")) {
        std::printf("zvd %s\n", qPrintable(zuva::programVersion()));
        return 0;
    }
    for (const Command &c : commands) {
        if (args.first() != QLatin1StringView(c.name))
            continue;
        const qsizetype given = args.size() - 1;
        if (given < c.minArguments || given > c.maxArguments) {
            std::fprintf(stderr, "usage: zvd %s %s\n", c.name, c.usage);
            return 1;
        }
        QTextStream out(stdout);
        try {
            const int status = c.run(args.mid(1), out);
            out.flush();
            return status;
        } catch (const zuva::Error &e) {
            out.flush();
            std::fprintf(stderr, "zvd %s: %s\n", c.name, qPrintable(oneLine(e.message())));
            return 1;
        }
    }
    std::fprintf(stderr, "zvd: unknown command '%s'\n", qPrintable(printableField(args.first())));
    printUsage(stderr);
    return 1;
}
