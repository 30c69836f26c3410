#include "AttachmentPane.h"

#include "AttachmentImages.h"
#include "common/Dialogs.h"
#include "common/Error.h"
#include "common/Named.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace zuva {
namespace {

constexpr int rowRole = Qt::UserRole + 1; // index into the model's rows of the list

const char *const listNames[] = {"LVNote", "LVResource", "LVHelp"};
const char *const pageNames[] = {"TabSheet1", "TabSheet2", "TabSheet3"};

} // namespace

AttachmentPane::AttachmentPane(Connection &db, QObject *parent)
    : QObject(parent)
    , m_model(db)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    const QColor backgrounds[]
        = {QColor(215, 241, 255), QColor(240, 251, 255), QColor(255, 255, 225)};
    for (int i = 0; i < 3; ++i) {
        auto *list = named(new QListWidget, listNames[i]);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFont(font);
        list->setStyleSheet(
            QStringLiteral("QListWidget { background: %1; }").arg(backgrounds[i].name()));
        if (i == 0) {
            list->setViewMode(QListView::IconMode);
            list->setIconSize(QSize(32, 32));
            list->setGridSize(QSize(96, 64));
            list->setMovement(QListView::Static);
            list->setResizeMode(QListView::Adjust);
            list->setWordWrap(true);
        } else {
            list->setViewMode(QListView::ListMode);
            list->setIconSize(QSize(16, 16));
        }
        m_lists[i] = list;
    }

    m_byName = named(new QAction(tr("按名称排序"), this), "N41");
    m_byInput = named(new QAction(tr("按输入顺序排序"), this), "N42");
    auto *group = new QActionGroup(this);
    for (QAction *action : {m_byName, m_byInput}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    m_byInput->setChecked(true);
    connect(m_byName, &QAction::triggered, this, &AttachmentPane::N41Click);
    connect(m_byInput, &QAction::triggered, this, &AttachmentPane::N42Click);

    auto *open19 = button("SpeedButton19", tr("打开选定的笔记卡片 "), tr("打开"));
    auto *recorder = button("SpeedButton26", tr("打开录音机"), tr("录音"));
    auto *open16 = button("SpeedButton16", tr("打开选定的资料 "), tr("打开"));
    auto *open22 = button("SpeedButton22", tr("打开选定的操作指南 "), tr("打开"));
    auto *arrange = button("LMDTextButton1", tr("图标排列选择"), tr("排列"));
    auto *menu = named(new QMenu(arrange), "PopupMenu6");
    menu->addAction(m_byName);
    menu->addAction(m_byInput);
    arrange->setMenu(menu);
    arrange->setPopupMode(QToolButton::InstantPopup);

    m_pages[0] = buildPage(0, &m_noteName, {open19, recorder});
    m_pages[1] = buildPage(1, nullptr, {open16, arrange});
    m_pages[2] = buildPage(2, &m_guideName, {open22});

    connect(open19, &QToolButton::clicked, this, &AttachmentPane::SpeedButton19Click);
    connect(recorder, &QToolButton::clicked, this, &AttachmentPane::SpeedButton26Click);
    connect(open16, &QToolButton::clicked, this, &AttachmentPane::SpeedButton16Click);
    connect(open22, &QToolButton::clicked, this, &AttachmentPane::SpeedButton22Click);
    // A click copies the caption into the name box; a double click delivers that click first.
    auto copyCaption = [this](int list, QLineEdit *box) {
        if (const AttachmentRow *row = firstSelected(list))
            box->setText(row->name);
    };
    connect(m_lists[0], &QListWidget::itemClicked, this,
            [=, this] { copyCaption(0, m_noteName); }); // LVNoteClick
    connect(m_lists[2], &QListWidget::itemClicked, this,
            [=, this] { copyCaption(2, m_guideName); }); // LVHelpClick
    connect(m_lists[0], &QListWidget::itemDoubleClicked, this, [=, this] {
        copyCaption(0, m_noteName);
        SpeedButton19Click();
    });
    connect(m_lists[1], &QListWidget::itemDoubleClicked, this, &AttachmentPane::SpeedButton16Click);
    connect(m_lists[2], &QListWidget::itemDoubleClicked, this, [=, this] {
        copyCaption(2, m_guideName);
        SpeedButton22Click();
    });
}

AttachmentPane::~AttachmentPane()
{
    // Pages the main window never took are the pane's own.
    for (QWidget *page : m_pages)
        if (page && !page->parent())
            delete page;
}

QToolButton *AttachmentPane::button(const char *name, const QString &hint, const QString &text)
{
    auto *b = named(new QToolButton, name);
    b->setToolTip(hint);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

QWidget *AttachmentPane::buildPage(int list, QLineEdit **nameBox, QList<QToolButton *> buttons)
{
    auto *page = named(new QWidget, pageNames[list]);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(page);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 1, 4, 1);
    if (nameBox) {
        barLayout->addWidget(new QLabel(tr("名称："), bar));
        *nameBox = named(new QLineEdit(bar), list == 0 ? "Edit4" : "Edit5");
        barLayout->addWidget(*nameBox, 1);
    } else {
        barLayout->addStretch(1);
    }
    for (QToolButton *b : buttons)
        barLayout->addWidget(b);
    layout->addWidget(bar);
    layout->addWidget(m_lists[list], 1);
    return page;
}

int AttachmentPane::DisplayAffixNum(qint64 sectionId)
{
    int total = 0;
    try {
        total = m_model.refresh(sectionId);
    } catch (const Error &e) {
        m_model.clear();
        fill();
        showError(e.message());
        return 0;
    }
    fill();
    for (int list = 0; list < 3; ++list) {
        const auto which = AttachmentLists::List(list);
        emit tabCaptionChanged(list,
                               AttachmentLists::tabCaption(which, int(m_model.rows(which).size())));
    }
    emit totalChanged(total);
    return total;
}

void AttachmentPane::clear()
{
    m_model.clear();
    fill();
}

void AttachmentPane::fill()
{
    for (int list = 0; list < 3; ++list) {
        QListWidget *widget = m_lists[list];
        widget->setUpdatesEnabled(false);
        widget->clear();
        const QList<AttachmentRow> &rows = m_model.rows(AttachmentLists::List(list));
        for (int i = 0; i < rows.size(); ++i) {
            auto *item
                = new QListWidgetItem(AttachmentImages::icon(rows[i].imageIndex()), rows[i].name);
            item->setData(rowRole, i);
            widget->addItem(item);
        }
        widget->setUpdatesEnabled(true);
    }
}

const AttachmentRow *AttachmentPane::firstSelected(int list) const
{
    // The first selected item in list order, not in the order of selecting.
    QListWidget *widget = m_lists[list];
    const QList<AttachmentRow> &rows = m_model.rows(AttachmentLists::List(list));
    for (int i = 0; i < widget->count(); ++i) {
        QListWidgetItem *item = widget->item(i);
        if (!item->isSelected())
            continue;
        const int row = item->data(rowRole).toInt();
        return row >= 0 && row < rows.size() ? &rows[row] : nullptr;
    }
    return nullptr;
}

void AttachmentPane::SpeedButton19Click()
{
    const QString name = m_noteName->text();
    try {
        open(m_model.openNoteCard(firstSelected(0), name), name);
    } catch (const Error &e) {
        showError(e.message());
    }
}

void AttachmentPane::SpeedButton16Click()
{
    if (const AttachmentRow *row = firstSelected(1))
        openFile(*row);
}

void AttachmentPane::SpeedButton22Click()
{
    const QString name = m_guideName->text();
    try {
        open(m_model.openGuide(name), name);
    } catch (const Error &e) {
        showError(e.message());
    }
}

void AttachmentPane::open(const AttachmentLists::Opening &opening, const QString &name)
{
    switch (opening.what) {
    case AttachmentLists::Opening::Nothing:
        return;
    case AttachmentLists::Opening::NotFound:
        dialogs().message(dialogParent(), tr("提示"), AttachmentLists::notFoundText(name));
        return;
    case AttachmentLists::Opening::File:
        openFile(opening.row);
        return;
    case AttachmentLists::Opening::Editor:
        emit openTextAttachmentRequested(opening.row.sectionId, opening.row.kind, opening.row.name,
                                         opening.mode);
        return;
    }
}

void AttachmentPane::openFile(const AttachmentRow &row)
{
    try {
        if (!openAttachmentFile(m_model.db(), row, false))
            dialogs().message(dialogParent(), tr("提示"), noProgramText(row.name), Buttons::Ok,
                              Icon::Warning);
    } catch (const Error &e) {
        showError(e.message());
    }
}

void AttachmentPane::SpeedButton26Click()
{
    if (m_model.sectionId() == 0)
        return;
    emit recorderRequested();
    DisplayAffixNum();
}

void AttachmentPane::N41Click()
{
    m_byName->setChecked(true);
    m_model.setOrder(AttachmentLists::Order::Name);
    fill();
}

void AttachmentPane::N42Click()
{
    m_byInput->setChecked(true);
    m_model.setOrder(AttachmentLists::Order::Input);
    DisplayAffixNum();
}

void AttachmentPane::showError(const QString &text)
{
    dialogs().message(dialogParent(), tr("提示"), text, Buttons::Ok, Icon::Warning);
}

QWidget *AttachmentPane::dialogParent() const
{
    return m_pages[0] ? m_pages[0]->window() : nullptr;
}

} // namespace zuva
