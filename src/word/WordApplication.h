#pragma once

#include "WordDocument.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace zuva {

// The Word stand-in's application object: what the program reaches through automation
// ("word.application") or as the application of the embedded document. It starts invisible
// with no document. Failures throw zuva::Error.
class WordApplication : public QObject
{
    Q_OBJECT
public:
    // Throws zuva::Error when the stand-in cannot start (see canStart).
    explicit WordApplication(QObject *parent = nullptr);
    ~WordApplication() override;

    // The presence test (WordInstalled): true while the stand-in can start. The environment
    // variable ZUVA_WORD_FAIL=1 or setFailStartForTesting(true) makes it fail.
    static bool canStart();
    static void setFailStartForTesting(bool fail);

    // Visible: making the application visible asks the installed WordHost to show it.
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    // Caption of the application's window.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    // Documents.Add: a new empty document, which becomes the active one.
    WordDocument *addDocument();
    // Documents(index), counted from 1, and Documents(name); throw when there is none.
    WordDocument *document(int index) const;
    WordDocument *document(const QString &name) const;
    int documentCount() const { return int(m_documents.size()); }
    // Windows.Count: one window per open document.
    int windowCount() const { return documentCount(); }
    // Windows(index).Activate / Documents(index).Activate.
    void activate(int index);
    // ActiveDocument; its selection is the application's Selection.
    WordDocument *activeDocument() const;

    // CommandBars(bar).Controls(index).Visible: kept, nothing to hide here.
    void setCommandBarControlVisible(const QString &bar, int index, bool visible);
    bool commandBarControlVisible(const QString &bar, int index) const;

    // Quit(saveChanges): the documents close; nothing is saved either way, as this program
    // never writes Word files. Later calls that need a document throw.
    void quit(bool saveChanges = false);

private:
    void ensureRunning() const;

    QList<WordDocument *> m_documents;
    WordDocument *m_active = nullptr;
    QHash<QString, bool> m_hiddenControls;
    QString m_caption;
    bool m_visible = false;
    bool m_quit = false;
    int m_nextNumber = 1;
};

// Whether the Word editor and output can be used: the stand-in can start.
inline bool WordInstalled()
{
    return WordApplication::canStart();
}

} // namespace zuva
