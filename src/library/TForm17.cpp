/*
 * Searches the library for documents whose name contains the typed text and lists them in a
 * sortable table, one row per hit, with the folder caption, date and format shown. A search runs
 * from the Return key or the find button, replaces the whole list and reports the count in the
 * status panel below. The context menu hands the first selected row's folder ID, or its name and
 * folder ID, to the m_locateFolder or m_openDocument callback, which the library window sets.
 * While a callback is unset, its menu item does nothing.
 */
#include "TForm17.h"

#include "DocumentFind.h"
#include "common/Dialogs.h"
#include "common/PubFuns.h"
#include "common/SortableList.h"
#include "session/Session.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace zuva {

namespace {

// Cell order of each result row. The last three columns are hidden and hold the document ID, its
// folder ID and its type as text, so the menu actions read the folder ID back with toLongLong.
enum Column {
    NameColumn,
    FolderCaptionColumn,
    DateColumn,
    FormatColumn,
    IdColumn,
    FolderColumn,
    TypeColumn
};

} // namespace

TForm17::TForm17(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("TForm17"));
    setWindowTitle(tr("文档查找"));
    resize(520, 400);

    auto *label1 = new QLabel(tr("输入查找名称"));
    label1->setObjectName(QStringLiteral("Label1"));
    m_edit1 = new QLineEdit;
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    label1->setBuddy(m_edit1);
    // Return in the edit and the find button run the same search.
    connect(m_edit1, &QLineEdit::returnPressed, this, &TForm17::SpeedButton4Click);
    m_speedButton4 = new QToolButton;
    m_speedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    m_speedButton4->setToolTip(tr("开始查找"));
    m_speedButton4->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(m_speedButton4, &QToolButton::clicked, this, &TForm17::SpeedButton4Click);
    m_speedButton1 = new QToolButton;
    m_speedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    m_speedButton1->setToolTip(tr("退出查找"));
    m_speedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(m_speedButton1, &QToolButton::clicked, this, &QDialog::reject);

    m_listView1 = new QTreeWidget;
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setToolTip(tr("文档列表区，可按鼠标右键,弹出菜单，进行操作。"));
    m_listView1->setRootIsDecorated(false);
    m_listView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView1->viewport()->setCursor(Qt::PointingHandCursor);
    m_listView1->setHeaderLabels({tr("文档名称"), tr("所在文件夹"), tr("生成时间"), tr("格式"),
                                  QString(), QString(), QString()});
    // Default widths of the four visible columns, in column order; the date column may be widened
    // below.
    const int widths[] = {125, 150, 100, 58};
    for (int column = 0; column < 4; ++column)
        m_listView1->setColumnWidth(column, widths[column]);
    // A date in the system's format takes what the font needs, at any size or scale.
    const QString widestDate = systemDateTime(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)));
    // The date's text width, plus the focus-frame margin on both sides and 12 pixels of padding;
    // qMax keeps at least the default 100.
    const int dateWidth = m_listView1->fontMetrics().horizontalAdvance(widestDate)
        + 2 * m_listView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    m_listView1->setColumnWidth(2, qMax(widths[2], dateWidth));
    for (int column : {IdColumn, FolderColumn, TypeColumn})
        m_listView1->setColumnHidden(column, true);
    makeColumnSortable(m_listView1);

    m_popupMenu1 = new QMenu(m_listView1);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *n1 = m_popupMenu1->addAction(tr("找到关联目录"));
    n1->setObjectName(QStringLiteral("N1"));
    connect(n1, &QAction::triggered, this, &TForm17::N1Click);
    QAction *n2 = m_popupMenu1->addAction(tr("打开选定文档"));
    n2->setObjectName(QStringLiteral("N2"));
    connect(n2, &QAction::triggered, this, &TForm17::N2Click);
    m_listView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, so it is mapped from the viewport, not
    // the tree widget, to open the menu under the cursor.
    connect(m_listView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_popupMenu1->popup(m_listView1->viewport()->mapToGlobal(at));
    });

    m_panel4 = new QLabel;
    m_panel4->setObjectName(QStringLiteral("Panel4"));
    m_panel4->setFrameShape(QFrame::StyledPanel);

    auto *bar = new QHBoxLayout;
    bar->addWidget(label1);
    bar->addWidget(m_edit1, 1);
    bar->addWidget(m_speedButton4);
    bar->addWidget(m_speedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_listView1, 1);
    layout->addWidget(m_panel4);
}

void TForm17::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the search edit each time the dialog is shown, after the base class has shown
    // it.
    m_edit1->setFocus();
}

void TForm17::SpeedButton4Click()
{
    const QString text = m_edit1->text();
    // The old results are removed before the search, so a failed search leaves an empty list.
    m_listView1->clear();
    QList<FoundDocument> found;
    {
        WaitCursor wait;
        try {
            found = findDocumentsByName(m_session.connection(), text);
        } catch (const Error &e) {
            dialogs().message(this, windowTitle(), e.message(), Buttons::Ok, Icon::Critical);
        }
        // Each hit becomes one row whose cells follow the Column order, with the two IDs stored as
        // decimal text.
        for (const FoundDocument &document : found) {
            insertByCaption(
                m_listView1,
                new QTreeWidgetItem({document.name, document.folderCaption, document.date,
                                     document.format, QString::number(document.id),
                                     QString::number(document.folder), document.type}));
        }
    }
    // The status line shows the hit count and the searched text; it is set only after the wait
    // cursor's scope has ended.
    m_panel4->setText(tr("  共找到 ") + QString::number(found.size()) + tr(" 个名称中含有 “") + text
                      + tr("”的文件。"));
}

void TForm17::N1Click()
{
    const QList<QTreeWidgetItem *> selected = m_listView1->selectedItems();
    // Only the first selected row is used; nothing happens without a selection or without the
    // callback.
    if (selected.isEmpty() || !m_locateFolder)
        return;
    m_locateFolder(selected.first()->text(FolderColumn).toLongLong());
}

void TForm17::N2Click()
{
    const QList<QTreeWidgetItem *> selected = m_listView1->selectedItems();
    if (selected.isEmpty() || !m_openDocument)
        return;
    // Works like N1Click, but passes the document's name together with its folder ID, which the
    // library uses to identify a document.
    m_openDocument(selected.first()->text(NameColumn),
                   selected.first()->text(FolderColumn).toLongLong());
}

} // namespace zuva
