#include "OutputCommands.h"

#include "DocumentTree.h"
#include "common/TextPrint.h"
#include "outline/BodyText.h"
#include "output/DocumentExport.h"
#include "rtf/CountChars.h"
#include "view/SectionContent.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace zuva;

namespace {

// The sections to print: every one in tree order, or the one named by --section.
QList<int> chosenSections(DocumentTree &document, const QStringList &args)
{
    QList<int> ids;
    for (const QModelIndex &node : document.tree().treeOrder())
        ids.append(SectionTree::idOf(node));
    const qsizetype flag = args.indexOf(QStringLiteral("--section"));
    if (flag < 0)
        return ids;
    bool ok = false;
    const int wanted = args.value(flag + 1).toInt(&ok);
    if (!ok || !ids.contains(wanted))
        throw Error(QStringLiteral("文档中没有栏目 %1").arg(args.value(flag + 1)));
    return {wanted};
}

void appendTitle(QTextCursor &cursor, const QString &title)
{
    QTextBlockFormat block;
    block.setHeadingLevel(2);
    block.setTopMargin(12);
    block.setBottomMargin(6);
    QTextCharFormat chars;
    chars.setFontWeight(QFont::Bold);
    chars.setFontPointSize(14);
    cursor.insertBlock(block, chars);
    cursor.insertText(title);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

} // namespace

int zvdStats(const QStringList &args, QTextStream &out)
{
    DocumentTree document(args);
    CharCounts titles, bodies;
    for (const QModelIndex &node : document.tree().treeOrder()) {
        const int id = SectionTree::idOf(node);
        const SectionContent content = readSectionContent(document.db(), id);
        const CharCounts title = countCharacters(content.tital, 0, 0);
        const CharCounts body
            = content.body ? countCharacters(bodyPlainText(*content.body), 0, 0) : CharCounts {};
        out << id << u'\t' << title.doubleByte << u'\t' << title.singleByte << u'\t'
            << body.doubleByte << u'\t' << body.singleByte << u'\n';
        titles.doubleByte += title.doubleByte;
        titles.singleByte += title.singleByte;
        bodies.doubleByte += body.doubleByte;
        bodies.singleByte += body.singleByte;
    }
    out << "total\t" << titles.doubleByte << u'\t' << titles.singleByte << u'\t'
        << bodies.doubleByte << u'\t' << bodies.singleByte << u'\n';
    return 0;
}

int zvdPdf(const QStringList &args, QTextStream &out)
{
    DocumentTree document(args);
    QTextDocument composed;
    composed.setDefaultFont(QFont(QStringLiteral("宋体"), 11));
    QTextCursor cursor(&composed);
    for (const int id : chosenSections(document, args)) {
        const SectionContent content = readSectionContent(document.db(), id);
        const QModelIndex node = document.tree().nodeWithId(id);
        appendTitle(cursor, content.tital.isEmpty() ? node.data().toString() : content.tital);
        if (content.body)
            insertBody(cursor, *content.body);
    }
    const QString target = args.at(3);
    QPdfWriter writer(target);
    writer.setTitle(args.at(1));
    writer.setCreator(QStringLiteral("zvd"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    printTextDocument(composed, writer);
    out << target << u'\n';
    return 0;
}
