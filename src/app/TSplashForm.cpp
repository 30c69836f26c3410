#include "TSplashForm.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace zuva {

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    setFixedSize(263, 198);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The picture: an open book.
    const QRectF book(22, 26, 90, 64);
    QLinearGradient page(book.topLeft(), book.bottomRight());
    page.setColorAt(0, QColor(230, 240, 255));
    page.setColorAt(1, QColor(150, 180, 230));
    painter.setPen(QPen(QColor(40, 70, 140), 2));
    painter.setBrush(page);
    painter.drawRoundedRect(book.adjusted(0, 0, -book.width() / 2, 0), 4, 4);
    painter.drawRoundedRect(book.adjusted(book.width() / 2, 0, 0, 0), 4, 4);
    for (int line = 0; line < 4; ++line) {
        const qreal y = book.top() + 16 + line * 11;
        painter.drawLine(QPointF(book.left() + 8, y), QPointF(book.center().x() - 6, y));
        painter.drawLine(QPointF(book.center().x() + 6, y), QPointF(book.right() - 8, y));
    }

    QFont title = font();
    title.setItalic(true);
    title.setBold(true);
    title.setPixelSize(20);
    painter.setFont(title);
    painter.setPen(QColor(40, 70, 140));
    painter.drawText(QRect(0, 100, width(), 40), Qt::AlignCenter, tr("ZUVA 文档阅读器"));

    QFont small = font();
    small.setPixelSize(12);
    painter.setFont(small);
    painter.setPen(Qt::darkGray);
    painter.drawText(QRect(0, 150, width(), 30), Qt::AlignCenter, QStringLiteral("Loading..."));
}

} // namespace zuva
