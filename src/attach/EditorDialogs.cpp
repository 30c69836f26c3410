/*
 * Builds three modal pickers for the attachment editor. Each is a QDialog whose widgets are made
 * in the constructor and read back through a const accessor once the dialog is accepted.
 * TDateTimeDialog and TCharMapDialog show a list or a grid, make the first entry current and
 * accept on double-click; chosen() returns the current entry's text, or an empty string when there
 * is none. TParagraphDialog loads a QTextBlockFormat into a combo box and five spin boxes,
 * converting pixels to millimetres and points, and format() converts them back. The okCancel and
 * spin helpers wire the standard buttons and set up one-decimal spin boxes.
 */
#include "EditorDialogs.h"

#include "common/Named.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zuva {
namespace {

// Text documents measure indents in pixels at 96 per inch.
constexpr double pixelsPerMillimetre = 96.0 / 25.4;

// Ok is wired to accept and Cancel to reject, so exec() returns Accepted or Rejected. The box has
// no parent until the caller adds it to a layout.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The range is set before the value because QDoubleSpinBox clamps to its current range. Setting
// 500 first would clamp it to the default maximum of 99.99. With one decimal, 12.34 mm shows as
// 12.3, and format() later reads that rounded value.
QDoubleSpinBox *spin(double value, double min, double max, const QString &suffix)
{
    auto *box = new QDoubleSpinBox;
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

} // namespace

TDateTimeDialog::TDateTimeDialog(const QStringList &choices, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TDateTimeDialog"));
    setWindowTitle(tr("日期和时间"));
    m_list = named(new QListWidget, "ListBox1");
    m_list->addItems(choices);
    // When the choices list is empty, no row becomes current, so chosen() returns an empty string.
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(okCancel(this));
}

QString TDateTimeDialog::chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->text() : QString();
}

TCharMapDialog::TCharMapDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TCharMapDialog"));
    setWindowTitle(tr("字符映射表"));
    static const std::pair<char16_t, char16_t> ranges[] = {
        {0x00A1, 0x00FF}, // Latin-1 signs and letters
        {0x2010, 0x203B}, // dashes, quotes, daggers, ellipsis
        {0x2190, 0x21FF}, // arrows
        {0x2200, 0x22FF}, // mathematical operators
        {0x2460, 0x24FF}, // circled and bracketed numbers
        {0x25A0, 0x25FF}, // geometric shapes
        {0x2600, 0x266F}, // stars, suits, notes
        {0x3000, 0x303F}, // CJK punctuation
        {0x3200, 0x32FF}, // enclosed CJK
        {0xFF01, 0xFF5E}, // full-width forms
    };
    // Only printable code points are kept, so unassigned gaps inside a range leave no blank cells
    // in the grid.
    QString all;
    for (const auto &[first, last] : ranges)
        for (char16_t c = first; c <= last; ++c)
            if (QChar(c).isPrint())
                all.append(QChar(c));
    constexpr int columns = 16;
    // The row count rounds up. For example, 33 characters at 16 per row give (33 + 15) / 16 = 3
    // rows, and the last row holds one item and 15 cells with no item.
    m_grid = named(new QTableWidget((int(all.size()) + columns - 1) / columns, columns), "Grid1");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultSectionSize(28);
    m_grid->verticalHeader()->setDefaultSectionSize(28);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < all.size(); ++i) {
        auto *item = new QTableWidgetItem(all.at(i));
        item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(i / columns, i % columns, item);
    }
    m_grid->setCurrentCell(0, 0);
    connect(m_grid, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(okCancel(this));
    resize(520, 360);
}

QString TCharMapDialog::chosen() const
{
    // A cell with no item in the last row has no currentItem, so choosing it yields an empty
    // string.
    const QTableWidgetItem *item = m_grid->currentItem();
    return item ? item->text() : QString();
}

TParagraphDialog::TParagraphDialog(const QTextBlockFormat &format, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TParagraphDialog"));
    setWindowTitle(tr("段落"));
    m_alignment = named(new QComboBox, "ComboBox1");
    m_alignment->addItem(tr("左对齐"), int(Qt::AlignLeft));
    m_alignment->addItem(tr("居中"), int(Qt::AlignHCenter));
    m_alignment->addItem(tr("右对齐"), int(Qt::AlignRight));
    m_alignment->addItem(tr("两端对齐"), int(Qt::AlignJustify));
    // Only the horizontal bits are compared. A format with no alignment set gives 0, which no
    // entry holds, so findData returns -1 and qMax falls back to the first entry, left.
    const int shown = m_alignment->findData(int(format.alignment() & Qt::AlignHorizontal_Mask));
    m_alignment->setCurrentIndex(qMax(0, shown));
    const QString mm = tr(" 毫米");
    const QString pt = tr(" 磅");
    // Block margins are in pixels. At 96 / 25.4 ≈ 3.78 pixels per millimetre, a 96-pixel margin
    // shows as 25.4 mm. Only the first-line indent may go negative.
    m_left = spin(format.leftMargin() / pixelsPerMillimetre, 0, 500, mm);
    m_right = spin(format.rightMargin() / pixelsPerMillimetre, 0, 500, mm);
    m_first = spin(format.textIndent() / pixelsPerMillimetre, -500, 500, mm);
    // Spacing converts pixels to points with the factor 72 / 96 = 0.75, so 16 pixels show as 12
    // pt.
    m_before = spin(format.topMargin() * 0.75, 0, 1000, pt);
    m_after = spin(format.bottomMargin() * 0.75, 0, 1000, pt);
    auto *form = new QFormLayout;
    form->addRow(tr("对齐方式："), m_alignment);
    form->addRow(tr("左缩进："), m_left);
    form->addRow(tr("右缩进："), m_right);
    form->addRow(tr("首行缩进："), m_first);
    form->addRow(tr("段前间距："), m_before);
    form->addRow(tr("段后间距："), m_after);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

QTextBlockFormat TParagraphDialog::format() const
{
    // The dialog's properties are set on a fresh format, and all other properties stay unset.
    QTextBlockFormat f;
    f.setAlignment(Qt::Alignment(m_alignment->currentData().toInt()));
    f.setLeftMargin(m_left->value() * pixelsPerMillimetre);
    f.setRightMargin(m_right->value() * pixelsPerMillimetre);
    f.setTextIndent(m_first->value() * pixelsPerMillimetre);
    // Dividing by 0.75 undoes the constructor's pixel-to-point step, so 12 pt becomes 16 pixels
    // again.
    f.setTopMargin(m_before->value() / 0.75);
    f.setBottomMargin(m_after->value() / 0.75);
    return f;
}

} // namespace zuva
