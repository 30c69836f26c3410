#include "HelpWindow.h"

#include "common/Dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace zuva {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("帮助"));
    resize(960, 680);

    auto *bar = new QToolBar(this);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("HelpBack"));
    m_back->setText(tr("后退"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_forward = new QToolButton(bar);
    m_forward->setObjectName(QStringLiteral("HelpForward"));
    m_forward->setText(tr("前进"));
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addSeparator();
    bar->addWidget(new QLabel(tr("查找："), bar));
    m_findBox = new QLineEdit(bar);
    m_findBox->setObjectName(QStringLiteral("HelpFind"));
    m_findBox->setClearButtonEnabled(true);
    m_findBox->setMaximumWidth(240);
    m_findBox->setPlaceholderText(tr("页内查找（回车：下一个）"));
    bar->addWidget(m_findBox);
    auto *next = new QToolButton(bar);
    next->setObjectName(QStringLiteral("HelpFindNext"));
    next->setText(tr("下一个"));
    auto *previous = new QToolButton(bar);
    previous->setObjectName(QStringLiteral("HelpFindPrevious"));
    previous->setText(tr("上一个"));
    bar->addWidget(next);
    bar->addWidget(previous);
    m_findMessage = new QLabel(bar);
    m_findMessage->setObjectName(QStringLiteral("HelpFindMessage"));
    bar->addWidget(m_findMessage);

    auto *splitter = new QSplitter(this);
    m_contents = new QTreeWidget(splitter);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setHeaderLabel(tr("目录"));
    m_contents->setMinimumWidth(120);
    m_browser = new QTextBrowser(splitter);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 740});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(m_back, &QToolButton::clicked, this, &HelpWindow::backward);
    connect(m_forward, &QToolButton::clicked, this, &HelpWindow::forward);
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpWindow::refreshButtons);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::refreshContents);
    connect(m_findBox, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(m_findBox, &QLineEdit::textChanged, m_findMessage, &QLabel::clear);
    connect(next, &QToolButton::clicked, this, [this] { findNext(); });
    connect(previous, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showHeading(item->data(0, Qt::UserRole).toInt()); });
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showHeading(item->data(0, Qt::UserRole).toInt()); });
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_findBox->setFocus();
        m_findBox->selectAll();
    });
    auto *findAgain = new QShortcut(QKeySequence::FindNext, this);
    connect(findAgain, &QShortcut::activated, this, [this] { findNext(); });
    refreshButtons();
}

bool HelpWindow::showBook(const QString &programFolder, HelpBook book)
{
    return showFile(helpFilePath(programFolder, book));
}

bool HelpWindow::showFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile()) {
        dialogs().message(parentWidget(), tr("提示"),
                          tr("找不到帮助文件 %1。\n请重新安装本程序，或从程序的源代码目录 help "
                             "中取得帮助文件。")
                              .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (m_browser->source() != url)
        m_browser->setSource(url);
    show();
    raise();
    activateWindow();
    return true;
}

void HelpWindow::backward()
{
    m_browser->backward();
}

void HelpWindow::forward()
{
    m_browser->forward();
}

bool HelpWindow::findNext(bool backward)
{
    const QString text = m_findBox->text();
    const QTextCursor current = m_browser->textCursor();
    const int from = backward ? current.selectionStart() : current.selectionEnd();
    const FoundRange range = findInPage(*m_browser->document(), text, from, backward);
    if (!range.found()) {
        m_findMessage->setText(text.isEmpty() ? QString() : tr("  找不到“%1”").arg(text));
        return false;
    }
    m_findMessage->clear();
    QTextCursor hit(m_browser->document());
    hit.setPosition(range.start);
    hit.setPosition(range.end, QTextCursor::KeepAnchor);
    m_browser->setTextCursor(hit);
    m_browser->ensureCursorVisible();
    return true;
}

QString HelpWindow::findMessage() const
{
    return m_findMessage->text().trimmed();
}

void HelpWindow::showHeading(int row)
{
    if (row < 0 || row >= m_headings.size())
        return;
    const QTextBlock block = m_browser->document()->findBlock(m_headings.at(row).position);
    const QRectF place = m_browser->document()->documentLayout()->blockBoundingRect(block);
    m_browser->verticalScrollBar()->setValue(int(place.top()));
    QTextCursor at(block);
    m_browser->setTextCursor(at);
}

void HelpWindow::refreshContents()
{
    setWindowTitle(tr("帮助 - %1").arg(m_browser->documentTitle()));
    m_contents->clear();
    m_headings = helpContents(*m_browser->document());
    // Each heading hangs under the last one of a higher level.
    QList<QTreeWidgetItem *> parents;
    for (int row = 0; row < m_headings.size(); ++row) {
        const HelpHeading &heading = m_headings.at(row);
        while (!parents.isEmpty()
               && parents.last()->data(0, Qt::UserRole + 1).toInt() >= heading.level)
            parents.removeLast();
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_contents)
                                       : new QTreeWidgetItem(parents.last());
        item->setText(0, heading.title);
        item->setData(0, Qt::UserRole, row);
        item->setData(0, Qt::UserRole + 1, heading.level);
        parents.append(item);
    }
    m_contents->expandAll();
}

void HelpWindow::refreshButtons()
{
    m_back->setEnabled(m_browser->isBackwardAvailable());
    m_forward->setEnabled(m_browser->isForwardAvailable());
}

} // namespace zuva
