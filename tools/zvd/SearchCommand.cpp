#include "SearchCommand.h"

#include "Printable.h"
#include "WorkingCopy.h"
#include "common/ListCells.h"
#include "search/LibrarySearch.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace zuva;

namespace {

QStringList splitList(const QString &value)
{
    QStringList items = value.split(u',', Qt::SkipEmptyParts);
    for (QString &item : items)
        item = item.trimmed().toLower();
    return items;
}

[[noreturn]] void refuse(const QString &why)
{
    throw Error(why
                + QStringLiteral("。用法：zvd search IN.zvd TEXT [--case] "
                                 "[--in docs,notes,materials,guides] [--formats rtf,word]"));
}

// The dialog's boxes from the options; the defaults are the dialog's.
SearchRequest requestFrom(const QStringList &args)
{
    SearchRequest request;
    request.text = args.at(1);
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (option == QLatin1StringView("--case")) {
            request.matchCase = true;
            continue;
        }
        if (option != QLatin1StringView("--in") && option != QLatin1StringView("--formats"))
            refuse(QStringLiteral("未知选项 %1").arg(printableField(option)));
        if (i + 1 >= args.size())
            refuse(QStringLiteral("%1 后面缺少取值").arg(option));
        const QStringList items = splitList(args.at(++i));
        if (items.isEmpty())
            refuse(QStringLiteral("%1 的取值为空").arg(option));
        const bool scope = option == QLatin1StringView("--in");
        const QStringList known = scope
            ? QStringList {u"docs"_qs, u"notes"_qs, u"materials"_qs, u"guides"_qs}
            : QStringList {u"rtf"_qs, u"word"_qs};
        for (const QString &item : items)
            if (!known.contains(item))
                refuse(QStringLiteral("%1 不认识 %2").arg(option, printableField(item)));
        if (scope) {
            request.documents = items.contains(u"docs"_qs);
            request.noteCards = items.contains(u"notes"_qs);
            request.materials = items.contains(u"materials"_qs);
            request.guides = items.contains(u"guides"_qs);
        } else {
            request.rtf = items.contains(u"rtf"_qs);
            request.word = items.contains(u"word"_qs);
        }
    }
    if (request.text.isEmpty())
        refuse(QStringLiteral("搜索内容为空"));
    return request;
}

// Collects the hits for printing in the windows' order; shows progress on a terminal.
class Collector final : public SearchObserver
{
public:
    void documentFound(const DocumentHit &hit) override { documents.append(hit); }
    void attachmentFound(const AttachmentHit &hit) override { attachments.append(hit); }
    void progress(int done, int total) override
    {
        if (m_terminal)
            std::fprintf(stderr, "\r%d/%d", done, total);
    }
    void place(const QString &, bool) override { }
    void endProgress() const
    {
        if (m_terminal)
            std::fputs("\r\033[K", stderr);
    }
    QList<DocumentHit> documents;
    QList<AttachmentHit> attachments;

private:
    bool m_terminal = isatty(fileno(stderr)) != 0;
};

template<typename Hit> void sortByName(QList<Hit> &hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        return compareCaptions(a.name, b.name) < 0;
    });
}

} // namespace

int zvdSearch(const QStringList &args, QTextStream &out)
{
    const SearchRequest request = requestFrom(args);
    WorkingCopy copy(args.first());
    Collector hits;
    const std::atomic<bool> never {false};
    const SearchOutcome outcome = searchLibrary(copy.db(), request, hits, never);
    hits.endProgress();
    // Each list in the order the results window shows it: by name, as they came for equal names.
    sortByName(hits.documents);
    sortByName(hits.attachments);
    const auto f = printableField;
    for (const DocumentHit &d : std::as_const(hits.documents))
        out << "D\t" << f(d.name) << '\t' << f(d.folderCaption) << '\t' << f(d.type) << '\t'
            << d.format << '\t' << d.folderId << '\n';
    for (const AttachmentHit &a : std::as_const(hits.attachments))
        out << "A\t" << f(a.name) << '\t' << f(a.sectionCaption) << '\t' << f(a.documentName)
            << '\t' << f(a.folderCaption) << '\t' << a.kindLabel << '\t' << a.sectionId << '\t'
            << f(a.kind) << '\t' << a.attachmentId << '\t' << f(a.flag) << '\n';
    out.flush();
    std::fprintf(stderr, "%s\n", qPrintable(searchSummary(outcome).trimmed()));
    return 0;
}
