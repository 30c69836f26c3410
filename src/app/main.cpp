#include "TForm1.h"
#include "TSplashForm.h"
#include "about/TAboutBox.h"
#include "common/DataFolder.h"
#include "common/Dialogs.h"
#include "common/Version.h"
#include "library/TForm17.h"
#include "library/TForm2.h"
#include "search/TForm11.h"
#include "search/TForm12.h"
#include "session/Session.h"
#include "settings/TForm10.h"
#include "word/WordWindowHost.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    // Answered before the application starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zuva-reader %s\n", qPrintable(zuva::programVersion()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: zuva-reader [FILE.zvd]\n\n"
                        "Shows a ZUVA document file; without one it asks for it.\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUVA 文档阅读器"));
    QApplication::setApplicationVersion(zuva::programVersion());
    // The desktop pairs the windows with the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zuva-reader"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("zuva-reader"),
                         QIcon(zuva::dataFolder() + QStringLiteral("zuva-reader.png"))));
    // The program speaks Chinese; Qt's own dialogs and buttons should too, whatever the locale.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    // The Word stand-in prints and shows its documents through this host.
    zuva::WordWindowHost wordHost;
    zuva::WordHost::install(&wordHost);

    auto splash = std::make_unique<zuva::TSplashForm>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // Every window is made once, in this order, and lives until the program ends.
    zuva::Session session;
    zuva::TForm1 form1(session);
    zuva::TForm2 form2(session, form1, &form1);
    zuva::TForm10 form10(session.settings());
    zuva::TForm17 form17(session, &form2);
    zuva::TAboutBox about(&form1);
    form1.setSettingsDialog(&form10);
    form1.m_showAbout = [&about] {
        about.showModal();
    };
    form1.m_openLibrary = [&form2] {
        zuva::dialogs().exec(form2);
    };
    form2.m_findDocument = [&form17] {
        zuva::dialogs().exec(form17);
    };
    form17.m_locateFolder = [&form2](qint64 folderId) {
        form2.locateFolder(folderId);
    };
    form17.m_openDocument = [&form2](const QString &name, qint64 folderId) {
        form2.OpenArticleFile(name, folderId);
    };
    zuva::TForm12 form12(session, &form1);
    zuva::TForm11 form11(form12, &form1);
    form1.m_showSearch = [&form11] {
        form11.show();
        form11.raise();
        form11.activateWindow();
    };
    QObject::connect(&form12, &zuva::TForm12::openDocumentRequested, &form1,
                     [&form1, &form2](const QString &name, qint64 folderId) {
                         form1.openWithAutoExpand([&] { form2.OpenArticleFile(name, folderId); });
                     });
    QObject::connect(&form12, &zuva::TForm12::openTextAttachmentRequested, &form1,
                     [&form1](qint64 sectionId, const QString &kind, const QString &name) {
                         form1.openTextAttachment(sectionId, kind, name, 2);
                     });
    QObject::connect(&form12, &zuva::TForm12::openFileAttachmentRequested, &form1,
                     [&form1](qint64 attachmentId, const QString &) {
                         form1.openFileAttachmentAndWait(attachmentId);
                     });
    form1.setArguments(QApplication::arguments().mid(1));

    splash.reset();

    // Closing the main window ends the program, whatever else is open.
    QObject::connect(&form1, &zuva::TForm1::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    // Without a window manager a maximised window keeps its size; the screen's area stands in.
    if (const QScreen *screen = form1.screen())
        form1.setGeometry(screen->availableGeometry());
    form1.showMaximized();
    return QApplication::exec();
}
