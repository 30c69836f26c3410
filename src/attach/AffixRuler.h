#pragma once

#include <QWidget>

class QTextEdit;

namespace zuva {

// The ruler over the attachment editor: millimetres from the text's left edge, with the current
// paragraph's left, first-line and right indents marked. It shows; it does not edit.
class AffixRuler : public QWidget
{
    Q_OBJECT
public:
    explicit AffixRuler(QTextEdit *editor, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The marked indents of the current paragraph, in millimetres.
    double leftIndent() const { return m_left; }
    double firstIndent() const { return m_first; }
    double rightIndent() const { return m_right; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    double textLeft() const; // where the text starts, in ruler pixels

    QTextEdit *m_editor;
    double m_left = 0;
    double m_first = 0;
    double m_right = 0;
};

} // namespace zuva
