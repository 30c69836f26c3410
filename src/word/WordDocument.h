#pragma once

#include <QObject>
#include <QString>
#include <QTextCursor>
#include <memory>

class QMimeData;
class QTextDocument;

namespace zuva {

// Range.Font of the whole document: Name, Size (the size text, "10.5" or a Chinese size name
// such as "小四") and Color (0x00BBGGRR, as Word and the settings keep colours).
struct WordFont
{
    QString name;
    QString size;
    int color = 0;
};

// The options of Selection.Find.
struct WordFindOptions
{
    bool forward = true;
    bool matchCase = false;
    bool matchWholeWord = false;
};

// The figures of the word-count dialog (Dialogs item 228).
struct WordCount
{
    int characters = 0; // Characters: every character but blanks and marks
    int dbcs = 0; // DBCs: those that take two bytes in the GBK code page
    int lines = 0; // Lines: laid-out lines at the page's text width
};

// One document of the Word stand-in: its text lives in a QTextDocument that a text view can
// show and edit; this class answers the Word members the program calls on a document and on
// its window's Selection. Failures throw zuva::Error, as Word raises automation errors.
class WordDocument : public QObject
{
    Q_OBJECT
public:
    // Text width of an A4 page with Word's default Chinese margins, in points.
    static constexpr qreal defaultTextWidth = 415.0;

    explicit WordDocument(const QString &name, QObject *parent = nullptr);
    ~WordDocument() override;

    // Name: the key of the document in Documents.
    QString name() const { return m_name; }
    QTextDocument *textDocument() const { return m_document.get(); }
    QString plainText() const;

    // Loads a .doc file's bytes, or an unpacked stored body ("BDOC" header). A loaded document
    // is Saved and has no revisions.
    void loadWordFile(const QByteArray &docFile);
    void loadBody(const QByteArray &storedBody);
    // Loads a stored body; when it cannot be read the document shows Editerr.tmp from the
    // program folder instead and false is returned. Throws only when that fails too.
    bool loadBodyOrEditErr(const QByteArray &storedBody, const QString &programFolder);

    // Selection of the document's window.
    QTextCursor selection() const { return m_selection; }
    void setSelection(const QTextCursor &cursor);
    // Range.Select on the whole document.
    void selectAll();
    // Selection.Delete; a selection without text deletes nothing.
    void deleteSelection();
    // Selection.Copy: the rich and plain forms of the selection go to the clipboard.
    void copySelection() const;
    QMimeData *selectionMimeData() const;
    // Selection.TypeText and Selection.Paste: the text replaces the selection and the
    // selection ends up collapsed behind it.
    void typeText(const QString &text);
    void paste();
    // Selection.InsertFile with a .doc file; the selection ends up behind the inserted text.
    void insertFile(const QString &path);
    // Selection.Find.Execute: searches from the selection's end forward, or from its start
    // backward, without wrapping; on a hit the selection covers the match.
    bool find(const QString &text, const WordFindOptions &options);
    // Selection.Range.Delete and Selection.Range.InsertBefore: after both the selection
    // covers the inserted text, so a repeated find moves on behind it.
    void deleteSelectionRange();
    void insertBeforeSelectionRange(const QString &text);

    // Range.Font of the whole document; setting it also gives an empty document the font
    // for what is typed next. An unreadable size text throws.
    void setFont(const WordFont &font);
    WordFont font() const;

    // TrackRevisions: while on, inserted text is marked (underlined, coloured) as a revision.
    bool trackRevisions() const { return m_trackRevisions; }
    void setTrackRevisions(bool on) { m_trackRevisions = on; }
    // Revisions.Count and Revisions.AcceptAll.
    int revisionCount() const;
    void acceptAllRevisions();

    // Saved: false after any change of the text, settable either way.
    bool saved() const;
    void setSaved(bool saved);

    // PrintOut through the installed WordHost.
    void printOut();

    // Dialogs(228).Execute: the counts of the whole document, lines laid out at textWidth
    // points.
    WordCount countWords(qreal textWidth = defaultTextWidth) const;

private:
    void replaceContent(QTextDocument &source);
    void markInsertion(int position, int removed, int added);

    QString m_name;
    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_selection;
    bool m_trackRevisions = false;
    bool m_marking = false;
};

// The point size of a Word size text ("12", "10.5", "小四"); 0 when it names no size.
qreal wordFontSize(const QString &sizeText);

} // namespace zuva
