#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QTableWidget;

namespace zuva {

// The small dialogs of the attachment editor's commands, run through the dialog layer.

// Picks one form of the current date and time ("插入日期/时间").
class TDateTimeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TDateTimeDialog(const QStringList &choices, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }
    QString chosen() const;

private:
    QListWidget *m_list = nullptr;
};

// Picks one character from the symbol ranges a writer reaches for ("字符映射表").
class TCharMapDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TCharMapDialog(QWidget *parent = nullptr);
    QTableWidget *grid() const { return m_grid; }
    QString chosen() const;

private:
    QTableWidget *m_grid = nullptr;
};

// The paragraph's alignment, indents (millimetres) and spacing (points).
class TParagraphDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TParagraphDialog(const QTextBlockFormat &format, QWidget *parent = nullptr);
    // Only what the dialog sets; merged into every selected paragraph.
    QTextBlockFormat format() const;

    QComboBox *alignment() const { return m_alignment; }
    QDoubleSpinBox *leftIndent() const { return m_left; }
    QDoubleSpinBox *rightIndent() const { return m_right; }
    QDoubleSpinBox *firstIndent() const { return m_first; }
    QDoubleSpinBox *spaceBefore() const { return m_before; }
    QDoubleSpinBox *spaceAfter() const { return m_after; }

private:
    QComboBox *m_alignment = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_right = nullptr;
    QDoubleSpinBox *m_first = nullptr;
    QDoubleSpinBox *m_before = nullptr;
    QDoubleSpinBox *m_after = nullptr;
};

} // namespace zuva
