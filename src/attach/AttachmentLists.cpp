#include "AttachmentLists.h"

#include "common/ListCells.h"
#include "common/PubFuns.h"
#include "common/Shell.h"

#include <QCoreApplication>
#include <algorithm>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AttachmentLists", text);
}

} // namespace

AttachmentLists::AttachmentLists(Connection &db)
    : m_db(db)
{ }

int AttachmentLists::refresh(qint64 sectionId)
{
    clear();
    m_sectionId = sectionId;
    if (sectionId == 0)
        return 0;
    m_input[Notes] = sectionAttachments(m_db, sectionId, QStringLiteral("1"));
    m_input[Notes] += sectionAttachments(m_db, sectionId, QStringLiteral("4"));
    m_input[Materials] = sectionAttachments(m_db, sectionId, QStringLiteral("2"));
    m_input[Guides] = sectionAttachments(m_db, sectionId, QStringLiteral("3"));
    sort();
    return total();
}

void AttachmentLists::clear()
{
    m_sectionId = 0;
    for (auto &rows : m_input)
        rows.clear();
    for (auto &rows : m_rows)
        rows.clear();
}

int AttachmentLists::total() const
{
    return int(m_input[Notes].size() + m_input[Materials].size() + m_input[Guides].size());
}

QString AttachmentLists::tabCaption(List list, int count)
{
    static const char *const labels[] = {QT_TRANSLATE_NOOP("AttachmentLists", "笔记卡片"),
                                         QT_TRANSLATE_NOOP("AttachmentLists", "相关资料"),
                                         QT_TRANSLATE_NOOP("AttachmentLists", "写作指南")};
    return tr(labels[list]) + u' ' + QString::number(count) + u' ';
}

void AttachmentLists::setOrder(Order order)
{
    m_order = order;
    sort();
}

void AttachmentLists::sort()
{
    for (int list = 0; list < 3; ++list) {
        m_rows[list] = m_input[list];
        if (m_order == Order::Name)
            std::stable_sort(m_rows[list].begin(), m_rows[list].end(),
                             [](const AttachmentRow &a, const AttachmentRow &b) {
                                 return compareCaptions(a.name, b.name) < 0;
                             });
    }
}

AttachmentLists::Opening AttachmentLists::openNoteCard(const AttachmentRow *selected,
                                                       const QString &name) const
{
    if (!selected || m_sectionId == 0)
        return {};
    if (selected->kind == u"4")
        return {Opening::File, *selected, 0};
    const auto row = findAttachment(m_db, m_sectionId, QStringLiteral("1"), name);
    if (!row)
        return {Opening::NotFound, {}, 0};
    return {Opening::Editor, *row, 1};
}

AttachmentLists::Opening AttachmentLists::openGuide(const QString &name) const
{
    if (m_sectionId == 0)
        return {};
    const auto row = findAttachment(m_db, m_sectionId, QStringLiteral("3"), name);
    if (!row)
        return {Opening::NotFound, {}, 0};
    if (row->isFile())
        return {Opening::File, *row, 0};
    return {Opening::Editor, *row, row->userMade() ? 1 : 2};
}

QString AttachmentLists::notFoundText(const QString &name)
{
    return tr("无 “%1 ”文件。").arg(name);
}

bool openAttachmentFile(Connection &db, const AttachmentRow &row, bool wait)
{
    const QString path = writeAttachmentFile(db, row, GetTempDir());
    return wait ? ShellOpenFileAndWait(path) : ShellOpenFile(path);
}

QString noProgramText(const QString &name)
{
    return tr("无法打开“%1”：没有能打开这种文件的程序。").arg(name);
}

QStringList affixListCells(const DocumentAttachment &row)
{
    QStringList cells(AffixListCell::Count);
    cells[AffixListCell::Name] = row.name;
    cells[AffixListCell::Section] = row.sectionCaption;
    cells[AffixListCell::KindLabel] = attachmentKindLabel(row.kind);
    cells[AffixListCell::Document] = row.documentName;
    cells[AffixListCell::Folder] = row.folderCaption;
    cells[AffixListCell::SectionId] = QString::number(row.sectionId);
    cells[AffixListCell::Kind] = row.kind;
    cells[AffixListCell::Id] = QString::number(row.id);
    cells[AffixListCell::Flag] = row.flag;
    return cells;
}

int pageOfKind(const QString &kind)
{
    if (kind == u"2")
        return 1;
    if (kind == u"3")
        return 2;
    return 0;
}

} // namespace zuva
