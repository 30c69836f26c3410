#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace zuva {

class Connection;

// Writes folders, documents, sections, attachments and settings rows into a document database:
// how the sample library, test fixtures and benchmark libraries are made.
class LibraryWriter
{
public:
    explicit LibraryWriter(Connection &db);

    qint64 addFolder(qint64 parentId, const QString &caption, int order = 0);

    struct Section
    {
        qint64 pid = 0;
        int order = 0;
        QString caption {};
        QString tital {};
        std::optional<QByteArray> body {}; // unpacked; written in the packed form; none is NULL
        QString font = QStringLiteral("宋体");
        int fontSize = 12;
        int fontColor = 0;
        bool deleteable = true;
        bool outflag = true;
        bool wrap = true;
        bool titalFlag = true;
    };
    struct Document
    {
        QString name {};
        qint64 folder = 0;
        QString type {}; // category
        QString format = QStringLiteral("1");
        QDateTime date {};
    };
    // Adds one section of a document; returns its ID.
    qint64 addSection(const Document &document, const Section &section);

    enum class AttachmentKind { NoteCard = 1, Material = 2, Guide = 3, Voice = 4 };
    struct Attachment
    {
        AttachmentKind kind = AttachmentKind::NoteCard;
        QString name {};
        QByteArray content {}; // unpacked rich text for flag "1", raw file bytes for flag "2"
        QString flag = QStringLiteral("1");
        QString flag1 = QStringLiteral("1");
        int index = 0;
    };
    qint64 addAttachment(qint64 articleId, const Attachment &attachment);

    struct Config
    {
        QString contentFont = QStringLiteral("宋体");
        int contentSize = 12;
        int contentColor = 0;
        int bgColor = 0xFFFFFF;
        QString outTool = QStringLiteral("1");
        int paragraphFmt = 0;
        int catalogLevel = 3;
        QString editer = QStringLiteral("1");
    };
    // Inserts or replaces the settings row of a document (-1: the default row).
    void setConfig(qint64 articleId, const Config &config);

private:
    Connection &m_db;
};

} // namespace zuva
