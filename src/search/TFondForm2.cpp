/*
 * Finds or replaces in the body of the editor handed over by setEditor; a hit becomes the editor's
 * cursor and takes focus, a miss leaves everything as it was.
 */
#include "TFondForm2.h"

#include <QTextEdit>

namespace zuva {

TFondForm2::TFondForm2(QWidget *parent)
    : FindReplaceDialog(parent)
{
    setObjectName(QStringLiteral("TFondForm2"));
}

void TFondForm2::Button1Click()
{
    run(false);
}

void TFondForm2::Button3Click()
{
    run(true);
}

void TFondForm2::run(bool replace)
{
    // Until setEditor is called, both buttons do nothing.
    if (!m_editor)
        return;
    // A body opened for reading only is searched, never changed.
    replace = replace && !m_editor->isReadOnly();
    const QTextCursor hit = replace
        ? replaceInBody(*m_editor->document(), m_editor->textCursor(), findText(),
                        replacementText(), options())
        : findInBody(*m_editor->document(), m_editor->textCursor(), findText(), options());
    if (hit.isNull())
        return;
    m_editor->setFocus();
    m_editor->setTextCursor(hit);
}

} // namespace zuva
