#pragma once

#include <QList>
#include <QString>

namespace zuva {

class WordApplication;
class WordDocument;

// What the Word stand-in cannot do without widgets or a printer: the window layer installs a
// host that prints and shows; without one, a recording host answers and every call succeeds.
class WordHost
{
public:
    virtual ~WordHost() = default;

    // PrintOut: print the document with the printer's defaults.
    virtual void printOut(WordDocument &document) = 0;
    // Application.Visible: show or hide a window over the application's active document.
    virtual void setVisible(WordApplication &application, bool visible) = 0;

    // The installed host; the recording one until another is installed. Passing nullptr
    // puts the recording host back. The caller keeps ownership.
    static WordHost &current();
    static void install(WordHost *host);
};

// Keeps what was asked, for tests and for a program run without a window layer.
class RecordingWordHost : public WordHost
{
public:
    void printOut(WordDocument &document) override;
    void setVisible(WordApplication &application, bool visible) override;

    QList<QString> printed; // plain text of each printed document
    QList<QString> shown; // caption of each application made visible
};

} // namespace zuva
