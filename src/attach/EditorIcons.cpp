/*
 * Paints the pictures for the attachment editor's tool bars and the recorder's buttons with
 * QPainter, and gives some of them a desktop theme name. draw() has one case per EditorIcon, laid
 * out in a 24-unit square. It builds each picture from small helpers for sheets, text lines,
 * letters and arrows, and each helper sets the pen, brush or font it needs. The helpers never
 * restore painter state, so a later step of the same case inherits their pen, brush, font or
 * transform. editorIcon() asks the theme first and falls back to the drawing; drawnEditorIcon()
 * always uses the drawing.
 */
#include "EditorIcons.h"

#include "common/PaintedIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>
#include <utility>

namespace zuva {
namespace {

// These are the shared colours: dark ink for outlines and text, blue for accents, and off-white
// paper for sheet fills.
const QColor kInk(40, 48, 64);
const QColor kBlue(30, 80, 160);
const QColor kPaper(250, 250, 246);

QPen inkPen(qreal width = 1.6)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a page with a 1.2-wide ink border and a paper fill, and leaves that pen and brush set on
// the painter.
void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(inkPen(1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Lines of text: one per entry, from `left` to `left + length`, 4 points apart from `top`.
void textLines(QPainter &p, qreal top, std::initializer_list<std::pair<qreal, qreal>> lines)
{
    p.setPen(inkPen(2));
    // For example, a top of 4 with five entries draws lines at y = 4, 8, 12, 16 and 20, which
    // spans the square with a 4-unit margin above and below.
    qreal y = top;
    for (const auto &[left, length] : lines) {
        p.drawLine(QPointF(left, y), QPointF(left + length, y));
        y += 4;
    }
}

// The font and the ink pen stay set on the painter after the call. The size is rounded to whole
// pixels, and bold defaults to true, so a regular weight needs an explicit false.
void letter(QPainter &p, const QString &text, const QRectF &r, qreal size, bool bold = true,
            bool italic = false, bool underline = false)
{
    QFont font = p.font();
    font.setPixelSize(qRound(size));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(r, Qt::AlignCenter, text);
}

// A curved arrow for undo (pointing left) and redo (mirrored).
void turnArrow(QPainter &p, bool mirrored)
{
    // Mirroring maps x to 24 - x. The arrowhead tip at x = 3 lands at x = 21, which turns the
    // left-pointing undo arrow into the right-pointing redo arrow. The transform stays on the
    // painter after return.
    if (mirrored) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The shaft runs right from near the head, bends down in a half loop that reaches x = 22, and
    // comes back leftwards at y = 20.
    QPainterPath path;
    path.moveTo(6, 10);
    path.lineTo(15, 10);
    path.cubicTo(22, 10, 22, 20, 15, 20);
    path.lineTo(10, 20);
    p.drawPath(path);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    // The head is filled with no pen after the path, and its span of x 3 to 9 covers the start of
    // the shaft at x = 6.
    p.drawPolygon(QPolygonF({{3, 10}, {9, 5}, {9, 15}}));
}

void indentArrow(QPainter &p, bool inward)
{
    // The middle three lines start at x = 11, which leaves x 3 to 8 between y 9 and 15 free for
    // the triangle. The inward triangle points right and the outward one points left.
    textLines(p, 4, {{4, 16}, {11, 9}, {11, 9}, {11, 9}, {4, 16}});
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    if (inward)
        p.drawPolygon(QPolygonF({{3, 9}, {8, 12}, {3, 15}}));
    else
        p.drawPolygon(QPolygonF({{8, 9}, {3, 12}, {8, 15}}));
}

void draw(QPainter &p, EditorIcon icon)
{
    switch (icon) {
    case EditorIcon::Save:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        // The white rectangles are filled with no pen, so they show as plain cut-outs in the blue
        // body.
        p.drawRect(QRectF(7, 3, 10, 6));
        p.drawRect(QRectF(6, 13, 12, 8));
        break;
    case EditorIcon::Quit: {
        p.setPen(inkPen(1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{13, 4}, {4, 4}, {4, 20}, {13, 20}}));
        QPainterPath arrow;
        arrow.moveTo(9, 12);
        arrow.lineTo(21, 12);
        // moveTo starts a new subpath, so the arrow's shaft and its two-stroke head are separate
        // lines in one path.
        arrow.moveTo(17, 8);
        arrow.lineTo(21, 12);
        arrow.lineTo(17, 16);
        p.drawPath(arrow);
        break;
    }
    case EditorIcon::Replace:
        sheet(p, QRectF(3.5, 2.5, 13, 17));
        textLines(p, 7, {{6, 8}, {6, 6}});
        p.setPen(QPen(kBlue, 2));
        p.setBrush(QColor(220, 232, 250));
        // The filled circle covers the right end of the page's text lines. The thick round-capped
        // line starting at (17.5, 16.5) forms the handle.
        p.drawEllipse(QPointF(14, 13), 5, 5);
        p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17.5, 16.5), QPointF(21.5, 20.5));
        break;
    case EditorIcon::Cut:
        p.setPen(inkPen(1.8));
        p.drawLine(QPointF(7, 3), QPointF(15.5, 15));
        p.drawLine(QPointF(17, 3), QPointF(8.5, 15));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(180, 40, 40), 2));
        // Each blade ends at y = 15, inside the rings, which reach up to y = 14.5. The rings have
        // no brush, so those ends stay visible.
        p.drawEllipse(QPointF(7, 18), 3.5, 3.5);
        p.drawEllipse(QPointF(17, 18), 3.5, 3.5);
        break;
    case EditorIcon::Copy:
        sheet(p, QRectF(3.5, 3.5, 11, 14));
        // The second sheet is drawn after the first, so it covers the first sheet's lower right
        // part. The text lines go only on this front sheet.
        sheet(p, QRectF(9.5, 7.5, 11, 14));
        textLines(p, 12, {{12, 6}, {12, 6}});
        break;
    case EditorIcon::Paste:
        p.setPen(inkPen(1.2));
        p.setBrush(QColor(196, 150, 90));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
        p.setBrush(QColor(120, 120, 120));
        p.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
        sheet(p, QRectF(10.5, 9.5, 10, 12));
        textLines(p, 14, {{12.5, 6}, {12.5, 6}});
        break;
    case EditorIcon::Undo:
        turnArrow(p, false);
        break;
    case EditorIcon::Redo:
        turnArrow(p, true);
        break;
    case EditorIcon::DateTime:
        p.setPen(inkPen(1.6));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
        // One hand points straight up from the centre and the other points down to the right.
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case EditorIcon::Character:
        letter(p, QStringLiteral("Ω"), QRectF(0, 0, 24, 24), 18);
        break;
    case EditorIcon::Image:
        p.setPen(inkPen(1.2));
        p.setBrush(QColor(215, 235, 250));
        p.drawRect(QRectF(2.5, 4.5, 19, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 180, 40));
        p.drawEllipse(QPointF(16.5, 9), 2.2, 2.2);
        p.setBrush(QColor(60, 140, 70));
        p.drawPolygon(QPolygonF({{3, 19}, {9, 10}, {14, 16}, {16.5, 13.5}, {21, 19}}));
        break;
    case EditorIcon::Object:
        sheet(p, QRectF(3.5, 2.5, 14, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(11, 11, 10, 10));
        p.setPen(QPen(Qt::white, 1.8));
        p.drawLine(QPointF(16, 13), QPointF(16, 19));
        p.drawLine(QPointF(13, 16), QPointF(19, 16));
        break;
    case EditorIcon::Bold:
        letter(p, QStringLiteral("B"), QRectF(0, 0, 24, 24), 18);
        break;
    case EditorIcon::Italic:
        letter(p, QStringLiteral("I"), QRectF(0, 0, 24, 24), 18, true, true);
        break;
    case EditorIcon::Underline:
        // The letter box is raised 2 units so the glyph sits above the separate line drawn at y =
        // 21.
        letter(p, QStringLiteral("U"), QRectF(0, -2, 24, 24), 16);
        p.setPen(inkPen(1.8));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        break;
    case EditorIcon::Colour:
        letter(p, QStringLiteral("A"), QRectF(0, -3, 24, 24), 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 30, 30));
        p.drawRect(QRectF(4, 18, 16, 4));
        break;
    case EditorIcon::Font:
        // The two letters share the square in overlapping boxes, x 0 to 14 and x 10 to 24. The
        // lowercase letter passes bold = false, and that font stays on the painter afterwards.
        letter(p, QStringLiteral("F"), QRectF(0, 0, 14, 24), 17);
        letter(p, QStringLiteral("a"), QRectF(10, 3, 14, 24), 13, false);
        break;
    case EditorIcon::AlignLeft:
        textLines(p, 4, {{3, 18}, {3, 12}, {3, 18}, {3, 10}, {3, 18}});
        break;
    case EditorIcon::AlignCentre:
        // The alignment pictures differ only in where the short lines start. Centred lines start
        // at (24 - length) / 2, for example (24 - 12) / 2 = 6. Right-aligned lines end at 21, for
        // example 9 + 12 = 21.
        textLines(p, 4, {{3, 18}, {6, 12}, {3, 18}, {7, 10}, {3, 18}});
        break;
    case EditorIcon::AlignRight:
        textLines(p, 4, {{3, 18}, {9, 12}, {3, 18}, {11, 10}, {3, 18}});
        break;
    case EditorIcon::Bullets:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawEllipse(QPointF(5, y), 2, 2);
        p.setPen(inkPen(2));
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(10, y), QPointF(21, y));
        break;
    case EditorIcon::Numbers: {
        QFont font = p.font();
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.setPen(kBlue);
        for (int i = 0; i < 3; ++i)
            p.drawText(QRectF(1, 2.5 + 6 * i, 7, 7), Qt::AlignCenter, QString::number(i + 1));
        p.setPen(inkPen(2));
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(10, y), QPointF(21, y));
        break;
    }
    case EditorIcon::Subscript:
        // Subscript puts the small 2 low, from y 10 to 22. Superscript raises it to y 1 to 13 and
        // lowers the base letter by 4.
        letter(p, QStringLiteral("x"), QRectF(0, 0, 16, 20), 16, false);
        letter(p, QStringLiteral("2"), QRectF(12, 10, 10, 12), 10);
        break;
    case EditorIcon::Superscript:
        letter(p, QStringLiteral("x"), QRectF(0, 4, 16, 20), 16, false);
        letter(p, QStringLiteral("2"), QRectF(12, 1, 10, 12), 10);
        break;
    case EditorIcon::Indent:
        indentArrow(p, true);
        break;
    case EditorIcon::Unindent:
        indentArrow(p, false);
        break;
    case EditorIcon::Record:
        // The three recorder pictures have no theme names, so editorIcon and drawnEditorIcon give
        // the same drawing for them.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QRectF(5, 5, 14, 14));
        break;
    case EditorIcon::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(6, 5, 4, 14));
        p.drawRect(QRectF(14, 5, 4, 14));
        break;
    case EditorIcon::Stop:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawRect(QRectF(6, 6, 12, 12));
        break;
    }
}

// The names follow the freedesktop icon naming scheme. Any EditorIcon without a case here returns
// nullptr, and editorIcon then always uses the drawing.
const char *themeName(EditorIcon icon)
{
    switch (icon) {
    case EditorIcon::Save:
        return "document-save";
    case EditorIcon::Quit:
        return "application-exit";
    case EditorIcon::Replace:
        return "edit-find-replace";
    case EditorIcon::Cut:
        return "edit-cut";
    case EditorIcon::Copy:
        return "edit-copy";
    case EditorIcon::Paste:
        return "edit-paste";
    case EditorIcon::Undo:
        return "edit-undo";
    case EditorIcon::Redo:
        return "edit-redo";
    case EditorIcon::Image:
        return "insert-image";
    case EditorIcon::Object:
        return "insert-object";
    case EditorIcon::Bold:
        return "format-text-bold";
    case EditorIcon::Italic:
        return "format-text-italic";
    case EditorIcon::Underline:
        return "format-text-underline";
    case EditorIcon::AlignLeft:
        return "format-justify-left";
    case EditorIcon::AlignCentre:
        return "format-justify-center";
    case EditorIcon::AlignRight:
        return "format-justify-right";
    case EditorIcon::Indent:
        return "format-indent-more";
    case EditorIcon::Unindent:
        return "format-indent-less";
    default:
        return nullptr; // no standard name
    }
}

} // namespace

QIcon drawnEditorIcon(EditorIcon icon)
{
    // The icon value is captured by copy, so the painting callback does not depend on the caller's
    // variable.
    return paintedIcon([icon](QPainter &p) { draw(p, icon); });
}

QIcon editorIcon(EditorIcon icon)
{
    // The drawing is built before the theme is asked, even when the theme supplies the picture;
    // QIcon::fromTheme returns that fallback only when the current theme lacks the name.
    const char *name = themeName(icon);
    return name ? QIcon::fromTheme(QLatin1StringView(name), drawnEditorIcon(icon))
                : drawnEditorIcon(icon);
}

} // namespace zuva
