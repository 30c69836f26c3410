#include "TAboutBox.h"

#include "AboutTexts.h"
#include "common/Dialogs.h"
#include "common/Named.h"
#include "common/Shell.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuva {
namespace {

// The box's own picture: an open book over the program's initial.
QPixmap bookPicture()
{
    // Drawn for the screen's scale, so that it stays sharp at 200 %.
    const qreal scale = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(121, 73) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, 73);
    paper.setColorAt(0, QColor(250, 246, 232));
    paper.setColorAt(1, QColor(226, 216, 190));
    p.setPen(QPen(QColor(40, 70, 136), 2));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(8, 10, 50, 54), 4, 4);
    p.drawRoundedRect(QRectF(63, 10, 50, 54), 4, 4);
    p.setPen(QPen(QColor(40, 70, 136, 120), 1));
    for (int y = 22; y < 58; y += 7) {
        p.drawLine(16, y, 50, y);
        p.drawLine(71, y, 105, y);
    }
    QFont font = p.font();
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(160, 40, 40));
    p.drawText(QRectF(0, 0, 121, 73), Qt::AlignCenter, QStringLiteral("Z"));
    return pixmap;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setFixedSize(328, 225);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = named(new QFrame(this), "Panel1");
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    outer->addWidget(panel);

    auto *grid = new QGridLayout(panel);
    auto *image = named(new QLabel(panel), "Image2");
    image->setPixmap(bookPicture());
    image->setFixedSize(121, 73);
    QFont official(QStringLiteral("隶书"));
    official.setPixelSize(24);
    m_label7 = named(new QLabel(panel), "Label7");
    m_label7->setFont(official);
    official.setPixelSize(16);
    m_label2 = named(new QLabel(panel), "Label2");
    m_label2->setFont(official);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label6 = named(new QLabel(panel), "Label6");
    m_label6->setAlignment(Qt::AlignCenter);
    m_label4 = named(new QLabel(panel), "Label4");
    m_label4->setWordWrap(true);
    auto *label5 = named(new QLabel(tr("联系方法："), panel), "Label5");
    m_label1 = link("Label1", {});
    m_label10 = link("Label10", {});
    m_label3 = link("Label3", {});
    m_label8 = link("Label8", tr("请使用《ZUVA计算机辅助写作系统》进行编辑"));
    QPalette blue = m_label8->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_label8->setPalette(blue);
    auto *ok = named(new QPushButton(tr("OK"), panel), "Button1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    grid->addWidget(image, 0, 0, 2, 1);
    grid->addWidget(m_label7, 0, 1);
    grid->addWidget(m_label2, 1, 1);
    grid->addWidget(m_label6, 2, 0, 1, 2);
    grid->addWidget(m_label4, 3, 0, 1, 2);
    auto *contactRow = new QHBoxLayout;
    contactRow->addWidget(label5);
    contactRow->addWidget(m_label1);
    contactRow->addStretch();
    grid->addLayout(contactRow, 4, 0, 1, 2);
    auto *sites = new QHBoxLayout;
    sites->addWidget(m_label10);
    sites->addStretch();
    sites->addWidget(m_label3);
    grid->addLayout(sites, 5, 0, 1, 2);
    grid->addWidget(m_label8, 6, 0, 1, 2);
    grid->addWidget(ok, 7, 1, Qt::AlignRight);
    ok->setFocus();

    FormCreate();
    // The calligraphic font is seldom installed and the one standing in is wider: the box grows
    // to hold the title on one line and every text whole, at any scale.
    setFixedSize(QSize(328, 225).expandedTo(sizeHint()));
}

QLabel *TAboutBox::link(const char *name, const QString &text)
{
    auto *label = named(new QLabel(text, this), name);
    label->setCursor(Qt::PointingHandCursor);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    QPalette hot = label->palette();
    hot.setColor(QPalette::WindowText, hot.color(QPalette::Link));
    label->setPalette(hot);
    label->installEventFilter(this);
    return label;
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_label1)
            Label1Click();
        else if (watched == m_label10)
            Label10Click();
        else if (watched == m_label3)
            Label3Click();
        else if (watched == m_label8)
            Label8Click();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::FormCreate()
{
    m_label7->setText(AboutTexts::title());
    m_label2->setText(AboutTexts::version());
    m_label6->setText(AboutTexts::maker());
    m_label4->setText(AboutTexts::purpose());
    m_label1->setText(AboutTexts::contact());
    m_label10->setText(AboutTexts::partnerSite());
    m_label3->setText(AboutTexts::homeSite());
}

int TAboutBox::showModal()
{
    if (const QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    return dialogs().exec(*this);
}

void TAboutBox::Label1Click()
{
    ShellOpenFile(AboutTexts::contactTarget());
}

void TAboutBox::Label10Click()
{
    ShellOpenFile(AboutTexts::partnerUrl());
}

void TAboutBox::Label3Click()
{
    ShellOpenFile(AboutTexts::homeUrl());
}

void TAboutBox::Label8Click()
{
    ShellOpenFile(AboutTexts::downloadUrl());
}

} // namespace zuva
