#pragma once

#include "store/Attachments.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace zuva {

class Connection;

// The attachments of the shown section as the panel's three lists hold them: note cards with
// the recordings after them, related materials, writing guides. The panel's widgets only show
// what this holds and act on what it decides.
class AttachmentLists
{
public:
    enum List { Notes = 0, Materials = 1, Guides = 2 };
    enum class Order { Input, Name };

    explicit AttachmentLists(Connection &db);

    // Reads the section's attachments (none for section 0) and returns the total.
    int refresh(qint64 sectionId);
    void clear();
    qint64 sectionId() const { return m_sectionId; }
    Connection &db() const { return m_db; }

    // The rows of one list in the chosen order.
    const QList<AttachmentRow> &rows(List list) const { return m_rows[list]; }
    int total() const;
    // "笔记卡片 3 ": the tab's label, the count and one blank.
    static QString tabCaption(List list, int count);

    // By name: captions in the order the library sorts them; by input order: as stored.
    void setOrder(Order order);
    Order order() const { return m_order; }

    // What opening an attachment named in a name box comes to.
    struct Opening
    {
        enum What { Nothing, NotFound, Editor, File } what = Nothing;
        AttachmentRow row {};
        int mode = 0; // the editor's: 1 editable, 2 read-only
    };
    // A note card by the name box; the selected item opens itself when it is a recording.
    Opening openNoteCard(const AttachmentRow *selected, const QString &name) const;
    // A writing guide by the name box: text guides in the editor (editable when the user made
    // them), file guides with their program.
    Opening openGuide(const QString &name) const;
    static QString notFoundText(const QString &name); // 无 “name ”文件。

private:
    void sort();

    Connection &m_db;
    qint64 m_sectionId = 0;
    Order m_order = Order::Input;
    std::array<QList<AttachmentRow>, 3> m_input;
    std::array<QList<AttachmentRow>, 3> m_rows;
};

// Writes a file attachment into the private temporary folder under its safe name and hands it to
// the desktop's opener, waiting for the opener to end when `wait` is set. Throws when the file
// cannot be written; returns false when no program took the file.
bool openAttachmentFile(Connection &db, const AttachmentRow &row, bool wait);
QString noProgramText(const QString &name);

// The cells of one row of the attachment list window: name, section, kind label, then the hidden
// document name, folder caption, section ID, kind code, row ID and content form.
QStringList affixListCells(const DocumentAttachment &row);
namespace AffixListCell {
enum { Name = 0, Section, KindLabel, Document, Folder, SectionId, Kind, Id, Flag, Count };
}
// The panel's page that lists a kind: note cards and recordings 0, materials 1, guides 2.
int pageOfKind(const QString &kind);

} // namespace zuva
