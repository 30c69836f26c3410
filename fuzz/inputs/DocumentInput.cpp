#include "FuzzInputs.h"
#include "common/ConnectionString.h"
#include "common/Error.h"
#include "common/PackedForm.h"
#include "library/DocumentList.h"
#include "outline/BodyText.h"
#include "outline/SectionTree.h"
#include "search/LibrarySearch.h"
#include "store/DataSource.h"
#include "store/Schema.h"
#include "view/SectionContent.h"

#include <QFile>
#include <QTemporaryDir>

namespace fuzzInputs {
namespace {

// Every section of one document: its tree, its body as text, its attachments.
void readDocument(zuva::Connection &db, const QString &name, qint64 folder)
{
    zuva::SectionTree tree(db);
    tree.LoadTree(QStringLiteral("Article"), folder, name);
    const QList<QModelIndex> order = tree.treeOrder();
    if (!order.isEmpty()) {
        (void)tree.findNode(order.first(), zuva::SectionTree::positionErrorText(), true);
        tree.repairNode(order.last());
    }
    for (const QModelIndex &node : tree.treeOrder()) {
        const qint64 id = zuva::SectionTree::idOf(node);
        try {
            const zuva::SectionContent content = zuva::readSectionContent(db, id);
            if (content.body)
                (void)zuva::bodyPlainText(*content.body);
            (void)zuva::countAttachments(db, id);
            zuva::Query affix(db);
            affix.open(QStringLiteral("SELECT Content, flag FROM Affix WHERE ArticleID=?"), {id});
            for (affix.first(); !affix.eof(); affix.next()) {
                if (affix.field(QStringLiteral("flag")).asString() == u"1")
                    (void)zuva::bodyPlainText(
                        zuva::unpackBytes(affix.field(QStringLiteral("Content")).asBytes()));
            }
        } catch (const zuva::Error &) { }
    }
}

// What the search sees: everything it lists is counted, nothing kept.
class CountingObserver : public zuva::SearchObserver
{
public:
    void documentFound(const zuva::DocumentHit &) override { ++found; }
    void attachmentFound(const zuva::AttachmentHit &) override { ++found; }
    void progress(int, int) override { }
    void place(const QString &, bool) override { }
    int found = 0;
};

// The whole-library search over every kind and format, a Chinese and a Latin query.
void searchEverything(zuva::Connection &db)
{
    const std::atomic<bool> stop {false};
    for (const QString &text : {QStringLiteral("书"), QStringLiteral("a")}) {
        zuva::SearchRequest request;
        request.text = text;
        request.materials = true;
        request.guides = true;
        CountingObserver observer;
        try {
            (void)zuva::searchLibrary(db, request, observer, stop);
        } catch (const zuva::Error &) { }
    }
}

} // namespace

void document(const QByteArray &input)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("working"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        return;
    file.close();

    // The version check and upgrade, as at every open.
    zuva::DataSource source;
    source.setPath(path);
    try {
        source.GetVersion();
    } catch (const zuva::Error &) {
        return;
    }
    zuva::Connection db(zuva::JetConnectionString(path));
    try {
        zuva::SectionTree folders(db);
        folders.LoadTree(QStringLiteral("ArticleFolder"), zuva::SectionTree::ByNameOnly,
                         QString::fromUtf8(zuva::Schema::folderTreeName));
    } catch (const zuva::Error &) { }
    QList<zuva::DocumentSummary> documents;
    try {
        documents = zuva::librarySummary(db);
    } catch (const zuva::Error &) { }
    for (const zuva::DocumentSummary &d : documents) {
        try {
            (void)zuva::documentsInFolder(db, d.folder);
            readDocument(db, d.name, d.folder);
        } catch (const zuva::Error &) { }
    }
    searchEverything(db);
}

} // namespace fuzzInputs
