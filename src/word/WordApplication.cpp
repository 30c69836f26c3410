#include "WordApplication.h"

#include "WordHost.h"
#include "common/Error.h"

namespace zuva {
namespace {

bool failStart = false;

} // namespace

bool WordApplication::canStart()
{
    return !failStart && qgetenv("ZUVA_WORD_FAIL") != "1";
}

void WordApplication::setFailStartForTesting(bool fail)
{
    failStart = fail;
}

WordApplication::WordApplication(QObject *parent)
    : QObject(parent)
    , m_caption(QStringLiteral("Microsoft Word"))
{
    if (!canStart())
        throw Error(tr("无法启动 MS Word"));
}

WordApplication::~WordApplication() = default;

void WordApplication::ensureRunning() const
{
    if (m_quit)
        throw Error(tr("MS Word 已退出"));
}

void WordApplication::setVisible(bool visible)
{
    ensureRunning();
    if (visible == m_visible)
        return;
    m_visible = visible;
    WordHost::current().setVisible(*this, visible);
}

WordDocument *WordApplication::addDocument()
{
    ensureRunning();
    auto *document = new WordDocument(tr("文档%1").arg(m_nextNumber++), this);
    m_documents.append(document);
    m_active = document;
    return document;
}

WordDocument *WordApplication::document(int index) const
{
    ensureRunning();
    if (index < 1 || index > m_documents.size())
        throw Error(tr("集合中没有第 %1 个文档").arg(index));
    return m_documents.at(index - 1);
}

WordDocument *WordApplication::document(const QString &name) const
{
    ensureRunning();
    for (WordDocument *document : m_documents) {
        if (document->name().compare(name, Qt::CaseInsensitive) == 0)
            return document;
    }
    throw Error(tr("没有名为 %1 的文档").arg(name));
}

void WordApplication::activate(int index)
{
    m_active = document(index);
}

WordDocument *WordApplication::activeDocument() const
{
    ensureRunning();
    if (!m_active)
        throw Error(tr("没有打开的文档"));
    return m_active;
}

void WordApplication::setCommandBarControlVisible(const QString &bar, int index, bool visible)
{
    ensureRunning();
    if (index < 1)
        throw Error(tr("命令栏 %1 没有第 %2 项").arg(bar).arg(index));
    m_hiddenControls.insert(bar.toLower() + u'/' + QString::number(index), !visible);
}

bool WordApplication::commandBarControlVisible(const QString &bar, int index) const
{
    return !m_hiddenControls.value(bar.toLower() + u'/' + QString::number(index), false);
}

void WordApplication::quit(bool saveChanges)
{
    Q_UNUSED(saveChanges)
    if (m_quit)
        return;
    if (m_visible)
        WordHost::current().setVisible(*this, false);
    m_visible = false;
    qDeleteAll(m_documents);
    m_documents.clear();
    m_active = nullptr;
    m_quit = true;
}

} // namespace zuva
