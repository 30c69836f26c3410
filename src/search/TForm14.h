#pragma once

#include "FindReplaceDialog.h"

#include <functional>

class QTextEdit;
class QTreeView;

namespace zuva {

class WordDocument;

// Find and replace in the body of the main window's current section, rich text or Word; when
// the section holds no further occurrence it offers to move on to the next section.
class TForm14 : public FindReplaceDialog
{
    Q_OBJECT
public:
    enum class BodyMode { RichText = 1, Word = 2 };

    explicit TForm14(QWidget *parent = nullptr);

    // The main window's pieces the dialog works on.
    void setRichBody(QTextEdit *re) { m_re = re; }
    void setWordBody(QTextEdit *view, std::function<WordDocument *()> hosted);
    void setSectionTree(QTreeView *tree) { m_tree = tree; }

    BodyMode bodyMode() const { return m_mode; }
    void setBodyMode(BodyMode mode) { m_mode = mode; }

    void Button1Click() override;
    void Button3Click() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool findRich(bool replace);
    bool findWord(bool replace);
    // No further occurrence in this section: offer the next one.
    void sectionDone();

    BodyMode m_mode = BodyMode::RichText;
    QTextEdit *m_re = nullptr;
    QTextEdit *m_wordView = nullptr;
    std::function<WordDocument *()> m_hosted;
    QTreeView *m_tree = nullptr;
};

} // namespace zuva
