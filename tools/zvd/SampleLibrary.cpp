#include "SampleLibrary.h"

#include "common/ConnectionString.h"
#include "common/DataFolder.h"
#include "common/Error.h"
#include "common/PackedForm.h"
#include "rtf/RtfWriter.h"
#include "store/Database.h"
#include "store/LibraryWriter.h"
#include "store/Schema.h"
#include "word/WordBody.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace zuva;

namespace {

QString samplesDir()
{
    const QString fromEnv = qEnvironmentVariable("ZVD_SAMPLES");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Installed, the sources lie in the data folder; in the build tree they are the checkout's.
    const QString installed = dataFolder() + QStringLiteral("samples");
    return QFileInfo(installed).isDir() ? installed : QStringLiteral(ZUVA_SAMPLES_DIR);
}

// Turns the manifest and its sources into rows.
class SampleBuilder
{
public:
    SampleBuilder(Connection &db, const QDir &base)
        : m_writer(db)
        , m_base(base)
    { }

    void build(const QJsonObject &manifest)
    {
        addFolders(manifest.value(u"folders").toArray(), 0, QString());
        m_writer.setConfig(-1, config(manifest.value(u"defaultConfig").toObject()));
        for (const QJsonValue &value : manifest.value(u"documents").toArray())
            addDocument(value.toObject());
    }

private:
    QByteArray readSource(const QString &relative) const
    {
        QFile file(m_base.filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(
                QStringLiteral("无法读取样例文件 %1：%2").arg(file.fileName(), file.errorString()));
        return file.readAll();
    }

    static QByteArray richText(const QString &markdown)
    {
        QTextDocument document;
        // Without a GUI there is no default font size; the importer scales headings from it.
        QFont font = document.defaultFont();
        font.setPointSize(12);
        document.setDefaultFont(font);
        document.setMarkdown(markdown);
        nameCodeFont(document);
        return RtfWriter::write(document);
    }

    // The importer marks code as fixed-pitch but names no font (without a GUI it has none to
    // name), and rich text carries only a font's name: code is given one every reader has or
    // maps to its own monospace font.
    static void nameCodeFont(QTextDocument &document)
    {
        QList<std::pair<int, int>> runs;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const bool codeBlock = block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (codeBlock || fragment.charFormat().fontFixedPitch())
                    runs.append({fragment.position(), fragment.length()});
            }
        }
        QTextCharFormat code;
        code.setFontFamilies(QStringList {QStringLiteral("Courier New")});
        code.setFontFixedPitch(true);
        for (const auto &[position, length] : std::as_const(runs)) {
            QTextCursor cursor(&document);
            cursor.setPosition(position);
            cursor.setPosition(position + length, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(code);
        }
    }

    // A body or attachment text: Markdown becomes rich text, .rtf and .txt are stored as they
    // are, a .doc becomes a Word body.
    std::optional<QByteArray> content(const QJsonObject &node) const
    {
        if (node.contains(u"text"))
            return richText(node.value(u"text").toString());
        const QString source = node.value(u"body").toString();
        if (source.isEmpty())
            return std::nullopt;
        const QByteArray bytes = readSource(source);
        if (source.endsWith(u".md"))
            return richText(QString::fromUtf8(bytes));
        if (source.endsWith(u".doc"))
            return wrapWordBody(bytes);
        return bytes;
    }

    void addFolders(const QJsonArray &folders, int parentId, const QString &parentPath)
    {
        for (const QJsonValue &value : folders) {
            const QJsonObject folder = value.toObject();
            const QString caption = folder.value(u"caption").toString();
            const QString path = parentPath.isEmpty() ? caption : parentPath + u'/' + caption;
            // Folders are ordered like sections: one running key in outline order.
            const int id = m_writer.addFolder(parentId, caption, m_folderOrder++);
            m_folders.insert(path, id);
            addFolders(folder.value(u"children").toArray(), id, path);
        }
    }

    static LibraryWriter::Config config(const QJsonObject &o)
    {
        LibraryWriter::Config c;
        c.contentFont = o.value(u"contentFont").toString(c.contentFont);
        c.contentSize = o.value(u"contentSize").toInt(c.contentSize);
        c.contentColor = o.value(u"contentColor").toInt(c.contentColor);
        c.bgColor = o.value(u"bgColor").toInt(c.bgColor);
        c.outTool = o.value(u"outTool").toString(c.outTool);
        c.paragraphFmt = o.value(u"paragraphFmt").toInt(c.paragraphFmt);
        c.catalogLevel = o.value(u"catalogLevel").toInt(c.catalogLevel);
        c.editer = o.value(u"editer").toString(c.editer);
        return c;
    }

    void addDocument(const QJsonObject &o)
    {
        const QString folderPath = o.value(u"folder").toString();
        if (!m_folders.contains(folderPath))
            throw Error(QStringLiteral("样例文档 %1 的文件夹不存在：%2")
                            .arg(o.value(u"name").toString(), folderPath));
        LibraryWriter::Document document;
        document.name = o.value(u"name").toString();
        document.folder = m_folders.value(folderPath);
        document.type = o.value(u"type").toString();
        document.format = o.value(u"format").toString(QStringLiteral("1"));
        document.date = QDateTime::fromString(o.value(u"date").toString(), Qt::ISODate);
        m_order = 0;
        const int rootId = addSection(document, o.value(u"root").toObject(), 0);
        if (o.contains(u"config"))
            m_writer.setConfig(rootId, config(o.value(u"config").toObject()));
    }

    int addSection(const LibraryWriter::Document &document, const QJsonObject &node, int pid)
    {
        LibraryWriter::Section section;
        section.pid = pid;
        // Outline order unless the manifest misplaces the section on purpose.
        section.order = node.value(u"order").toInt(m_order);
        ++m_order;
        section.caption = node.value(u"caption").toString();
        section.tital = node.value(u"tital").toString();
        section.body = content(node);
        section.outflag = node.value(u"outflag").toBool(true);
        section.deleteable = node.value(u"deleteable").toBool(true);
        section.fontSize = pid == 0 ? 16 : 12;
        const int id = m_writer.addSection(document, section);
        for (const QJsonValue &value : node.value(u"attachments").toArray())
            addAttachment(id, value.toObject());
        for (const QJsonValue &child : node.value(u"children").toArray())
            addSection(document, child.toObject(), id);
        return id;
    }

    void addAttachment(int sectionId, const QJsonObject &o)
    {
        LibraryWriter::Attachment a;
        a.kind = LibraryWriter::AttachmentKind(o.value(u"kind").toInt(1));
        a.name = o.value(u"name").toString();
        a.flag1 = o.value(u"flag1").toString(QStringLiteral("1"));
        if (o.contains(u"file")) {
            a.flag = QStringLiteral("2");
            a.content = readSource(o.value(u"file").toString());
        } else {
            a.flag = QStringLiteral("1");
            a.content = richText(o.value(u"text").toString());
        }
        // Older libraries marked recordings as packed text; the upgrade mends that.
        if (o.contains(u"flag"))
            a.flag = o.value(u"flag").toString();
        m_writer.addAttachment(sectionId, a);
    }

    LibraryWriter m_writer;
    QDir m_base;
    QHash<QString, int> m_folders;
    int m_order = 0;
    int m_folderOrder = 0;
};

} // namespace

int zvdSample(const QStringList &args, QTextStream &out)
{
    const QString manifestPath = args.size() > 1
        ? args.at(1)
        : QDir(samplesDir()).filePath(QStringLiteral("library.json"));
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取 %1：%2").arg(manifestPath, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!json.isObject())
        throw Error(
            QStringLiteral("%1 不是有效的 JSON：%2").arg(manifestPath, parseError.errorString()));
    const QJsonObject manifest = json.object();

    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("sample.db"));
    Connection::createFile(dbPath);
    Connection db(JetConnectionString(dbPath));
    const QString version
        = manifest.value(u"version").toString(QString::fromLatin1(Schema::currentVersion));
    Schema::create(db,
                   version == QLatin1StringView(Schema::currentVersion)
                       ? Schema::Generation::Current
                       : Schema::Generation::Old,
                   version);
    Transaction transaction(db);
    SampleBuilder(db, QFileInfo(manifestPath).dir()).build(manifest);
    transaction.commit();
    db.close();
    PackFile(dbPath, args.at(0));
    out << args.at(0) << u'\n';
    return 0;
}
