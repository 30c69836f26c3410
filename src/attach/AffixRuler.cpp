#include "AffixRuler.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

namespace zuva {
namespace {

// Text documents lay out at 96 pixels per inch.
constexpr double pixelsPerMillimetre = 96.0 / 25.4;

} // namespace

AffixRuler::AffixRuler(QTextEdit *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &AffixRuler::follow);
    connect(editor, &QTextEdit::textChanged, this, &AffixRuler::follow);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
}

QSize AffixRuler::sizeHint() const
{
    return {200, fontMetrics().height() + 10};
}

void AffixRuler::follow()
{
    const QTextCursor cursor = m_editor->textCursor();
    const QTextBlockFormat format = cursor.blockFormat();
    const QTextDocument *doc = m_editor->document();
    double indent = format.indent() * doc->indentWidth();
    if (const QTextList *list = cursor.currentList())
        indent += list->format().indent() * doc->indentWidth();
    m_left = (format.leftMargin() + indent) / pixelsPerMillimetre;
    m_first = m_left + format.textIndent() / pixelsPerMillimetre;
    m_right = format.rightMargin() / pixelsPerMillimetre;
    update();
}

double AffixRuler::textLeft() const
{
    const QPoint viewport = m_editor->viewport()->mapTo(window(), QPoint(0, 0));
    const QPoint ruler = mapTo(window(), QPoint(0, 0));
    return viewport.x() - ruler.x() + m_editor->document()->documentMargin()
        - m_editor->horizontalScrollBar()->value();
}

void AffixRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const double left = textLeft();
    const double textWidth
        = m_editor->viewport()->width() - 2 * m_editor->document()->documentMargin();
    const int bottom = height() - 1;
    p.fillRect(QRectF(left, 2, textWidth, bottom - 3), palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::ButtonText));
    for (int mm = 0; left + mm * pixelsPerMillimetre < width(); ++mm) {
        const double x = left + mm * pixelsPerMillimetre;
        const int tick = mm % 10 == 0 ? 0 : mm % 5 == 0 ? bottom / 2 : bottom * 3 / 4;
        if (mm % 10 == 0 && mm > 0)
            p.drawText(QRectF(x - 20, 0, 40, bottom - 2), Qt::AlignCenter,
                       QString::number(mm / 10));
        else
            p.drawLine(QPointF(x, tick), QPointF(x, bottom));
    }
    // First-line marker above, left indent below, right indent at the right edge.
    p.setBrush(palette().color(QPalette::Highlight));
    const auto marker = [&](double x, bool up) {
        const double y = up ? 0 : bottom;
        const double d = up ? 5 : -5;
        const QPointF points[] = {{x - 4, y}, {x + 4, y}, {x, y + d}};
        p.drawPolygon(points, 3);
    };
    marker(left + m_first * pixelsPerMillimetre, true);
    marker(left + m_left * pixelsPerMillimetre, false);
    marker(left + textWidth - m_right * pixelsPerMillimetre, false);
}

} // namespace zuva
