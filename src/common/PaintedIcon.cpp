/*
 * Wraps a drawing callback in a QIcon engine so that an icon is painted by code at whatever size
 * it is asked for. paintedIcon hands the callback and its grid side to PaintedIconEngine. Before
 * each draw, the engine maps that grid onto the target rectangle. pixmap and scaledPixmap both
 * render through the same paint path into a transparent pixmap. letterIcon is one such callback.
 */
#include "PaintedIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace zuva {
namespace {

class PaintedIconEngine : public QIconEngine
{
public:
    PaintedIconEngine(std::function<void(QPainter &)> draw, int side)
        : m_draw(std::move(draw))
        , m_side(side)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The callback always draws on a side-by-side grid. With side 24 and a 48×48 rect, each
        // grid point becomes 2 device pixels. A rect that is not square stretches each axis on its
        // own.
        painter->scale(rect.width() / qreal(m_side), rect.height() / qreal(m_side));
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        m_draw(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon asks in device pixels already; the scale only marks the result.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // The clone gets its own copy of the same callback and side, so it draws exactly as the
    // original does.
    QIconEngine *clone() const override { return new PaintedIconEngine(m_draw, m_side); }
    QString key() const override { return QStringLiteral("zuva-painted"); }

private:
    std::function<void(QPainter &)> m_draw;
    int m_side;
};

} // namespace

QIcon paintedIcon(std::function<void(QPainter &)> draw, int side)
{
    return QIcon(new PaintedIconEngine(std::move(draw), side));
}

QIcon letterIcon(const QString &letter)
{
    return paintedIcon([letter](QPainter &painter) {
        QFont font = painter.font();
        font.setPixelSize(18);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 128));
        painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, letter);
    });
}

} // namespace zuva
