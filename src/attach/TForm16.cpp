/*
 * Shows, in a separate window that stays on top, the attachments that documentAttachments returns
 * for a document name and folder, and lets the user open one or go to its section. FillAffixList
 * fills a sortable tree with one row per attachment, writes the count into the status panel, and
 * then shows or refreshes the window. Each row keeps the attachment's id, section, kind and flag
 * in hidden columns, and the buttons rebuild what they pass on from those cells. Text attachments
 * and section jumps leave through signals, while file attachments open here through
 * openAttachmentFile.
 */
#include "TForm16.h"

#include "AttachmentLists.h"
#include "common/Dialogs.h"
#include "common/Error.h"
#include "common/Named.h"
#include "common/PubFuns.h"
#include "common/SortableList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zuva {

namespace Cell = AffixListCell;

// Qt::Window makes this a top-level window even when it has a parent. The hints give it only a
// title and a close button and keep it above other windows.
TForm16::TForm16(Connection &db, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowStaysOnTopHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("TForm16"));
    setWindowTitle(tr("附件列表"));
    resize(388, 415);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = named(new QWidget(this), "Panel10");
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto makeButton
        = [bar, barLayout](const char *name, const QString &hint, QStyle::StandardPixmap icon) {
              auto *b = named(new QToolButton(bar), name);
              b->setToolTip(hint);
              b->setIcon(bar->style()->standardIcon(icon));
              b->setAutoRaise(true);
              barLayout->addWidget(b);
              return b;
          };
    m_open = makeButton("SpeedButton1", tr("打开选定对象"), QStyle::SP_DialogOpenButton);
    m_locate = makeButton("SpeedButton2", tr("找到关联栏目"), QStyle::SP_ArrowRight);
    m_close = makeButton("SpeedButton17", tr("退出"), QStyle::SP_DialogCloseButton);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    m_list = named(new QTreeWidget(this), "ListView2");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setCursor(Qt::PointingHandCursor);
    QStringList headers(Cell::Count);
    headers[Cell::Name] = tr("      附件名");
    headers[Cell::Section] = tr("关联栏目");
    headers[Cell::KindLabel] = tr("附件类型");
    m_list->setHeaderLabels(headers);
    m_list->setColumnWidth(Cell::Name, 150);
    m_list->setColumnWidth(Cell::Section, 130);
    m_list->setColumnWidth(Cell::KindLabel, 79);
    // The other cells travel with the row for the commands.
    for (int column = Cell::Document; column < Cell::Count; ++column)
        m_list->setColumnHidden(column, true);
    makeColumnSortable(m_list);
    layout->addWidget(m_list, 1);

    m_status = named(new QLabel(this), "Panel1");
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_status);

    connect(m_open, &QToolButton::clicked, this, &TForm16::SpeedButton1Click);
    connect(m_locate, &QToolButton::clicked, this, &TForm16::SpeedButton2Click);
    connect(m_close, &QToolButton::clicked, this, &TForm16::SpeedButton17Click);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TForm16::SpeedButton1Click);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TForm16::ListView2SelectItem);
}

void TForm16::FillAffixList(const QString &documentName, qint64 folderId)
{
    m_documentName = documentName;
    // The list is cleared first, so a failed query leaves it empty and the status shows 0. count
    // tallies only the rows inserted before any error.
    m_list->clear();
    int count = 0;
    try {
        const QList<DocumentAttachment> rows = documentAttachments(m_db, documentName, folderId);
        for (const DocumentAttachment &row : rows) {
            insertByCaption(m_list, new QTreeWidgetItem(affixListCells(row)));
            ++count;
        }
    } catch (const Error &e) {
        showError(e.message());
    }
    m_status->setText(tr("  共找到 %1 个对象").arg(count));
    // show() on an already visible window sends no new showEvent, so FormShow is called directly.
    // That retitles the window for the new document and disables the buttons until a row is
    // chosen.
    if (isVisible())
        FormShow();
    else
        show();
    raise();
}

void TForm16::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the window is shown, the title is reset and both buttons start disabled.
    FormShow();
}

void TForm16::FormShow()
{
    setWindowTitle(tr("附件列表 -- ") + m_documentName);
    m_open->setEnabled(false);
    m_locate->setEnabled(false);
}

void TForm16::ListView2SelectItem()
{
    // Both buttons are enabled on any selection change, even one that leaves nothing selected,
    // which is why both click handlers return early on an empty selection.
    m_open->setEnabled(true);
    m_locate->setEnabled(true);
}

QString TForm16::statusText() const
{
    return m_status->text();
}

void TForm16::SpeedButton1Click()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *item = selected.first();
    AttachmentRow row;
    // Only the first selected row is used, rebuilt from its hidden cells. A cell that is not a
    // number converts to 0.
    row.id = item->text(Cell::Id).toLongLong();
    row.sectionId = item->text(Cell::SectionId).toLongLong();
    row.kind = item->text(Cell::Kind);
    row.name = item->text(Cell::Name);
    row.flag = item->text(Cell::Flag);
    // Non-file attachments go to the attachment editor in read-only mode 2; only files open from
    // here.
    if (!row.isFile()) {
        emit openTextAttachmentRequested(row.sectionId, row.kind, row.name, 2);
        return;
    }
    try {
        // The window waits for the program, the event loop running meanwhile.
        if (!openAttachmentFile(m_db, row, true))
            dialogs().message(this, tr("提示"), noProgramText(row.name), Buttons::Ok,
                              Icon::Warning);
    } catch (const Error &e) {
        showError(e.message());
    }
}

void TForm16::SpeedButton2Click()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *item = selected.first();
    // The busy cursor stays until emit returns, so it covers the work of any directly connected
    // slots.
    WaitCursor wait;
    emit locateSectionRequested(item->text(Cell::SectionId).toLongLong(),
                                pageOfKind(item->text(Cell::Kind)));
}

void TForm16::SpeedButton17Click()
{
    // Hiding keeps the list and the document name, so showing the window again brings back the
    // same rows, and showEvent disables the buttons.
    hide();
}

void TForm16::showError(const QString &text)
{
    // Every error from this window appears as a warning with only an OK button, parented to this
    // window.
    dialogs().message(this, tr("提示"), text, Buttons::Ok, Icon::Warning);
}

} // namespace zuva
