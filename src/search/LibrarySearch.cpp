#include "LibrarySearch.h"

#include "TextMatch.h"
#include "common/PackedForm.h"
#include "outline/BodyText.h"
#include "store/Attachments.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LibrarySearch", text);
}

// Thrown when the stop flag is seen; never leaves searchLibrary.
struct Stopped
{
};

// What the reader hands the matcher, in the order the search walks the library.
struct Event
{
    enum Type { Document, Section, Attachment, Failed, End } type = End;
    int document = -1; // the document's position in the walk
    int total = 0; // Document: documents in all
    QString name; // document name, or the attachment's name
    qint64 folderId = 0;
    QString format; // Document: the row's format code
    bool searched = true; // Document: its format is included; Attachment: its kind and flag are
    DocumentHit documentHit; // Document: folder caption and type
    QString place; // Section, Attachment: where the search is
    bool cheapHit = false; // name, caption or title holds the text
    std::optional<QByteArray> body; // unpacked (or a stored file as it is); none when not read
    bool unreadable = false; // the body could not be unpacked
    AttachmentHit attachmentHit;
    bool storedFile = false;
    QString failure;

    qsizetype bytes() const { return body ? body->size() : 0; }
};

// Which attachments are searched, and how: by kind, content flag and the dialog's boxes.
enum class AttachmentTest { None, Text, StoredFile };
AttachmentTest testFor(const SearchRequest &request, const QString &kind, const QString &flag)
{
    if (kind == u'1')
        return request.noteCards && flag == u'1' ? AttachmentTest::Text : AttachmentTest::None;
    if (kind == u'2')
        return request.materials && flag == u'2' ? AttachmentTest::StoredFile
                                                 : AttachmentTest::None;
    if (kind == u'3' && request.guides)
        return flag == u'1' ? AttachmentTest::Text : AttachmentTest::StoredFile;
    return AttachmentTest::None;
}

// Walks the library on a thread of its own: runs the queries, reads and inflates the bodies the
// search needs, and queues them for the matcher. Reading and inflating cost about what parsing
// and matching do, so on two cores the search takes little longer than the reading alone. The
// queue holds a bounded number of bytes, so memory stays flat whatever the library's size.
class Reader
{
public:
    Reader(Connection &db, const SearchRequest &request, const std::atomic<bool> &stop)
        : m_db(db)
        , m_request(request)
        , m_stop(stop)
        , m_match(request.text, request.matchCase)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~Reader()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    Event take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_queue.empty(); });
        Event event = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= event.bytes();
        m_changed.notify_all();
        return event;
    }

    // The matcher has decided this document: its other bodies need not be read.
    void skipDocument(int document) { m_decided.store(document); }

private:
    static constexpr qsizetype queueBytes = 32 << 20;

    void put(Event event)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock,
                       [this] { return m_quit || m_queue.empty() || m_queuedBytes < queueBytes; });
        if (m_quit)
            throw Stopped();
        m_queuedBytes += event.bytes();
        m_queue.push_back(std::move(event));
        m_changed.notify_all();
    }

    void checkStop()
    {
        if (m_stop.load(std::memory_order_relaxed))
            throw Stopped();
        std::lock_guard lock(m_mutex);
        if (m_quit)
            throw Stopped();
    }

    void run()
    {
        try {
            if (m_request.documents)
                walkDocuments();
            if (m_request.anyAttachments())
                walkAttachments();
            put({});
        } catch (const Stopped &) {
            std::lock_guard lock(m_mutex);
            m_queue.push_back({});
            m_changed.notify_all();
        } catch (const std::exception &e) {
            Event failed;
            failed.type = Event::Failed;
            if (const auto *error = dynamic_cast<const Error *>(&e))
                failed.failure = error->message();
            else
                failed.failure = QString::fromLocal8Bit(e.what());
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(failed));
            m_changed.notify_all();
        }
    }

    // Reads a packed value by ID and unpacks it, giving up half way when the search stops.
    void readBody(const QString &sql, qint64 id, bool packed, Event &event)
    {
        Query row(m_db);
        row.open(sql, {id});
        if (row.eof() || row.field(0).isNull())
            return;
        const QByteArray stored = row.field(0).asBytes();
        row.close();
        if (!packed) {
            event.body = stored;
            return;
        }
        try {
            event.body = unpackBytes(stored, [this] { checkStop(); });
        } catch (const Error &) {
            event.unreadable = true;
        }
    }

    void walkDocuments()
    {
        Query documents(m_db);
        documents.open(
            QStringLiteral("SELECT Article.Name1, Article.vFolder, Article.Format FROM Article "
                           "INNER JOIN ArticleFolder ON Article.vFolder=ArticleFolder.ID "
                           "GROUP BY Article.Name1, Article.vFolder, Article.Format"));
        int index = 0;
        for (documents.first(); !documents.eof(); documents.next(), ++index) {
            checkStop();
            Event begin;
            begin.type = Event::Document;
            begin.document = index;
            begin.total = documents.recordCount();
            begin.name = documents.field(QStringLiteral("Name1")).asString();
            begin.folderId = documents.field(QStringLiteral("vFolder")).asLargeInt();
            begin.format = documents.field(QStringLiteral("Format")).asString().trimmed();
            walkDocument(begin);
        }
    }

    void walkDocument(Event &begin)
    {
        // The bodies are read one at a time, by ID, so a document of many large sections never
        // sits in memory whole.
        Query sections(m_db);
        sections.open(
            QStringLiteral(
                "SELECT Article.ID, Article.Caption, Article.Tital, Article.Name1, Article.Type1, "
                "ArticleFolder.Caption AS vFolderName, Article.Format FROM (Article "
                "INNER JOIN ArticleNameFolder ON (Article.Name1=ArticleNameFolder.Name1) AND "
                "(Article.vFolder=ArticleNameFolder.vFolder)) "
                "INNER JOIN ArticleFolder ON ArticleNameFolder.vFolder=ArticleFolder.ID "
                "WHERE Article.Name1=? AND Article.vFolder=? "
                "ORDER BY Article.Name1, Article.vFolder, Article.Order1, Article.PID"),
            {begin.name, begin.folderId});
        if (sections.eof()) {
            begin.searched = false;
            put(std::move(begin));
            return;
        }
        // The first section's folder caption and format code stand for the whole document.
        const QString folderCaption = sections.field(QStringLiteral("vFolderName")).asString();
        const QString format = sections.field(QStringLiteral("Format")).asString().trimmed();
        begin.documentHit.folderCaption = folderCaption;
        begin.documentHit.type = sections.field(QStringLiteral("Type1")).asString();
        begin.searched
            = !((format == u'1' && !m_request.rtf) || (format == u'2' && !m_request.word));
        const int document = begin.document;
        const bool nameHit = m_match.in(begin.name);
        const bool searched = begin.searched;
        put(std::move(begin));
        if (!searched)
            return;
        for (; !sections.eof(); sections.next()) {
            checkStop();
            if (m_decided.load() == document)
                return;
            Event section;
            section.type = Event::Section;
            section.document = document;
            const QString caption = sections.field(QStringLiteral("Caption")).asString();
            section.place = u' ' + folderCaption + QStringLiteral(" \\ ")
                + sections.field(QStringLiteral("Name1")).asString() + QStringLiteral(" \\ ")
                + caption;
            section.cheapHit = nameHit || m_match.in(caption)
                || m_match.in(sections.field(QStringLiteral("Tital")).asString());
            if (!section.cheapHit)
                readBody(QStringLiteral("SELECT Content FROM Article WHERE ID=?"),
                         sections.field(QStringLiteral("ID")).asLargeInt(), true, section);
            const bool decided = section.cheapHit;
            put(std::move(section));
            if (decided)
                return;
        }
    }

    void walkAttachments()
    {
        Query attachments(m_db);
        attachments.open(QStringLiteral(
            "SELECT Affix.ID, Affix.ArticleID, Affix.Name1 AS AffixName, Affix.flag, Affix.Type1, "
            "ArticleFiles.Name1 AS ArticleName, ArticleFiles.vFolder, "
            "ArticleFiles.\"Article.Caption\" AS SectionCaption, "
            "ArticleFiles.\"ArticleFolder.Caption\" AS FolderName "
            "FROM Affix INNER JOIN ArticleFiles ON Affix.ArticleID = ArticleFiles.ID"));
        for (attachments.first(); !attachments.eof(); attachments.next()) {
            checkStop();
            Event event;
            event.type = Event::Attachment;
            AttachmentHit &hit = event.attachmentHit;
            hit.name = attachments.field(QStringLiteral("AffixName")).asString();
            hit.sectionCaption = attachments.field(QStringLiteral("SectionCaption")).asString();
            hit.documentName = attachments.field(QStringLiteral("ArticleName")).asString();
            hit.folderCaption = attachments.field(QStringLiteral("FolderName")).asString();
            hit.sectionId = attachments.field(QStringLiteral("ArticleID")).asLargeInt();
            hit.kind = attachments.field(QStringLiteral("Type1")).asString().trimmed();
            hit.attachmentId = attachments.field(QStringLiteral("ID")).asLargeInt();
            hit.flag = attachments.field(QStringLiteral("flag")).asString().trimmed();
            hit.kindLabel = attachmentKindLabel(hit.kind);
            event.place = u' ' + hit.folderCaption + QStringLiteral(" \\ ") + hit.documentName
                + QStringLiteral(" \\ ") + hit.sectionCaption + QStringLiteral(" \\ ") + hit.name;
            const AttachmentTest test = testFor(m_request, hit.kind, hit.flag);
            event.searched = test != AttachmentTest::None;
            event.storedFile = test == AttachmentTest::StoredFile;
            // A stored file is found by its content alone; a text attachment by name first.
            event.cheapHit = test == AttachmentTest::Text && m_match.in(hit.name);
            if (event.searched && !event.cheapHit)
                readBody(QStringLiteral("SELECT Content FROM Affix WHERE ID=?"), hit.attachmentId,
                         !event.storedFile, event);
            put(std::move(event));
        }
    }

    Connection &m_db;
    const SearchRequest &m_request;
    const std::atomic<bool> &m_stop;
    TextMatch m_match;
    std::atomic<int> m_decided {-1};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Event> m_queue;
    qsizetype m_queuedBytes = 0;
    bool m_quit = false;
    std::thread m_thread;
};

// Parses and matches what the reader queues, and tells the observer; on the caller's thread.
class Matcher
{
public:
    Matcher(Connection &db, const SearchRequest &request, SearchObserver &observer,
            const std::atomic<bool> &stop)
        : m_db(db)
        , m_request(request)
        , m_observer(observer)
        , m_stop(stop)
        , m_match(request.text, request.matchCase)
    { }

    SearchOutcome run()
    {
        try {
            Reader reader(m_db, m_request, m_stop);
            walk(reader);
        } catch (const Stopped &) {
            m_outcome.stopped = true;
        }
        return m_outcome;
    }

private:
    void checkStop() const
    {
        if (m_stop.load(std::memory_order_relaxed))
            throw Stopped();
    }

    void walk(Reader &reader)
    {
        if (m_request.documents)
            m_observer.progress(0, 0);
        std::optional<Event> document; // the document being decided
        bool decided = true;
        int done = 0;
        const auto finishDocument = [&] {
            if (!document)
                return;
            m_observer.progress(++done, document->total);
            document.reset();
        };
        for (;;) {
            checkStop();
            Event event = reader.take();
            switch (event.type) {
            case Event::End:
                finishDocument();
                if (m_stop.load())
                    throw Stopped();
                return;
            case Event::Failed:
                throw DatabaseError(event.failure);
            case Event::Document:
                finishDocument();
                if (done == 0 && event.document == 0)
                    m_observer.progress(0, event.total);
                document = std::move(event);
                decided = !document->searched;
                break;
            case Event::Section:
                if (decided || !document || event.document != document->document)
                    break; // read ahead for a document already decided
                if (sectionHolds(event)) {
                    decided = true;
                    reader.skipDocument(document->document);
                    m_observer.place(event.place, true);
                    DocumentHit hit = document->documentHit;
                    hit.name = document->name;
                    hit.folderId = document->folderId;
                    hit.format = document->format == u'1' ? QStringLiteral("RTF")
                        : document->format == u'2'        ? QStringLiteral("WORD")
                                                          : QString();
                    ++m_outcome.hits;
                    m_observer.documentFound(hit);
                } else {
                    m_observer.place(event.place, false);
                }
                break;
            case Event::Attachment:
                finishDocument();
                if (!event.searched)
                    break;
                if (attachmentHolds(event)) {
                    m_observer.place(event.place, true);
                    ++m_outcome.hits;
                    m_observer.attachmentFound(event.attachmentHit);
                } else {
                    m_observer.place(event.place, false);
                }
                break;
            }
        }
    }

    bool sectionHolds(const Event &section)
    {
        if (section.cheapHit)
            return true;
        if (section.unreadable) {
            ++m_outcome.unreadable;
            return false;
        }
        return section.body && bodyHolds(*section.body);
    }

    bool attachmentHolds(const Event &attachment)
    {
        if (attachment.cheapHit)
            return true;
        if (attachment.unreadable) {
            ++m_outcome.unreadable;
            return false;
        }
        if (!attachment.body)
            return false;
        if (attachment.storedFile)
            return m_match.inStoredFile(*attachment.body, [this] { checkStop(); });
        return bodyHolds(*attachment.body);
    }

    // An unpacked body holds the text, read as its header says, whatever the document's format
    // code says; a body that cannot be read is counted.
    bool bodyHolds(const QByteArray &bytes)
    {
        bool readable = true;
        const QString text = bodyPlainText(bytes, &readable);
        if (!readable)
            ++m_outcome.unreadable;
        return readable && m_match.in(text);
    }

    Connection &m_db;
    const SearchRequest &m_request;
    SearchObserver &m_observer;
    const std::atomic<bool> &m_stop;
    TextMatch m_match;
    SearchOutcome m_outcome;
};

} // namespace

QString searchSummary(const SearchOutcome &outcome)
{
    QString text = tr("  共找到 %1 个对象").arg(outcome.hits);
    if (outcome.unreadable > 0)
        text += tr("，%1 个正文或附件无法读取").arg(outcome.unreadable);
    return text;
}

SearchOutcome searchLibrary(Connection &db, const SearchRequest &request, SearchObserver &observer,
                            const std::atomic<bool> &stop)
{
    if (request.text.isEmpty())
        return {};
    return Matcher(db, request, observer, stop).run();
}

} // namespace zuva
