#include "view/RichEdit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace zuva;

namespace {

// The link target of the character at `offset` within the first occurrence of `text`.
QString hrefAt(const QTextDocument &doc, const QString &text, int offset = 0)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return QStringLiteral("<not found>");
    QTextCursor c(const_cast<QTextDocument *>(&doc));
    c.setPosition(found.selectionStart() + offset + 1);
    return c.charFormat().isAnchor() ? c.charFormat().anchorHref() : QString();
}

} // namespace

class TestRichEdit : public QObject
{
    Q_OBJECT

private slots:
    void plainUrlsBecomeLinks()
    {
        RichEdit edit;
        edit.loadRichText(
            "{\\rtf1\\ansi\\ansicpg936 see http://a.example/x?y=1\\'a3\\'ac then\\par "
            "www.b.example and mailto:me@c.example\\par "
            "\\trowd\\cellx2000\\cellx4000 ftp://d.example/f\\cell plain\\cell\\row "
            "{\\field{\\*\\fldinst HYPERLINK \"http://real.example/\"}{\\fldrslt "
            "http://shown.example/}}\\par}");
        const QTextDocument &doc = *edit.document();
        QCOMPARE(hrefAt(doc, "http://a.example/x?y=1"), QStringLiteral("http://a.example/x?y=1"));
        QCOMPARE(hrefAt(doc, "，"), QString()); // the full-width comma ends it
        QCOMPARE(hrefAt(doc, "www.b.example"), QStringLiteral("http://www.b.example"));
        QCOMPARE(hrefAt(doc, "mailto:me@c.example", 5), QStringLiteral("mailto:me@c.example"));
        QCOMPARE(hrefAt(doc, "ftp://d.example/f"), QStringLiteral("ftp://d.example/f"));
        QCOMPARE(hrefAt(doc, "plain"), QString());
        // A link the rich text names keeps its own target.
        QCOMPARE(hrefAt(doc, "http://shown.example/"), QStringLiteral("http://real.example/"));
    }

    void loadingIsNoChangeAndKeepsTheDocumentSettings()
    {
        RichEdit edit;
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPointSize(17);
        edit.document()->setDefaultFont(font);
        edit.document()->setDocumentMargin(31);
        edit.setLineWrapMode(QTextEdit::NoWrap);
        for (int round = 0; round < 2; ++round) {
            edit.loadRichText(round ? QByteArray("{\\rtf1 second}") : QByteArray("plain 正文"));
            QVERIFY(!edit.document()->isModified());
            QVERIFY(!edit.document()->isUndoAvailable());
            QCOMPARE(edit.document()->defaultFont().pointSize(), 17);
            QCOMPARE(edit.document()->documentMargin(), 31.0);
            QCOMPARE(edit.document()->defaultTextOption().wrapMode(), QTextOption::NoWrap);
        }
        QCOMPARE(edit.toPlainText(), QStringLiteral("second"));
        // The user's edits are undoable and mark the document.
        edit.moveCursor(QTextCursor::End);
        edit.insertPlainText(QStringLiteral("!"));
        QVERIFY(edit.document()->isModified());
        QVERIFY(edit.document()->isUndoAvailable());
    }
};

QTEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
