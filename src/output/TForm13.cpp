#include "TForm13.h"

#include "common/Error.h"
#include "word/WordApplication.h"
#include "word/WordDocument.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace zuva {

TForm13::TForm13() = default;
TForm13::~TForm13() = default;

void TForm13::ConnectWord(const QString &title)
{
    m_word = nullptr;
    m_windowIndex = 0;
    try {
        auto word = std::make_unique<WordApplication>();
        word->setVisible(false);
        word->setCaption(title);
        word->addDocument();
        m_windowIndex = word->windowCount();
        m_word = word.get();
        m_previews.push_back(std::move(word));
    } catch (const Error &) { }
}

void TForm13::compose(WordDocument &embedded)
{
    if (!m_word)
        throw Error(QCoreApplication::translate("TForm13", "无法启动 Word 预览。"));
    QGuiApplication::clipboard()->clear();
    embedded.selectAll();
    embedded.copySelection();
    m_word->activate(m_windowIndex);
    WordDocument *preview = m_word->activeDocument();
    preview->typeText(QStringLiteral(" "));
    preview->paste();
}

void TForm13::DisplayWord()
{
    if (m_word)
        m_word->setVisible(true);
}

} // namespace zuva
