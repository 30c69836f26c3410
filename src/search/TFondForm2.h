#pragma once

#include "FindReplaceDialog.h"

class QTextEdit;

namespace zuva {

// Find and replace within the attachment editor's body; a miss shows nothing.
class TFondForm2 : public FindReplaceDialog
{
    Q_OBJECT
public:
    explicit TFondForm2(QWidget *parent = nullptr);

    // The editor body the dialog works on (the attachment editor hands it over).
    void setEditor(QTextEdit *editor) { m_editor = editor; }
    QTextEdit *editor() const { return m_editor; }

    void Button1Click() override;
    void Button3Click() override;

private:
    void run(bool replace);

    QTextEdit *m_editor = nullptr;
};

} // namespace zuva
