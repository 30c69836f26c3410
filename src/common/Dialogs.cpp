#include "Dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace zuva {
namespace {

class RealDialogs : public Dialogs
{
public:
    Answer message(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                   Icon icon) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(icon == Icon::Information    ? QMessageBox::Information
                        : icon == Icon::Question ? QMessageBox::Question
                        : icon == Icon::Warning  ? QMessageBox::Warning
                        : icon == Icon::Critical ? QMessageBox::Critical
                                                 : QMessageBox::NoIcon);
        switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
        }
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory) override
    {
        return QFileDialog::getOpenFileName(parent, caption, directory, qtFileFilter(filter));
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory) override
    {
        return QFileDialog::getSaveFileName(parent, caption, directory, qtFileFilter(filter));
    }
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    }
    std::optional<QFont> font(QWidget *parent, const QFont &initial) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional<QFont>(chosen) : std::nullopt;
    }
    int exec(QDialog &dialog) override { return dialog.exec(); }
};

RealDialogs &realDialogs()
{
    static RealDialogs real;
    return real;
}

Dialogs *current = nullptr;

} // namespace

Dialogs &dialogs()
{
    if (current)
        return *current;
    return realDialogs();
}

void setDialogs(Dialogs *dialogs)
{
    current = dialogs;
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts.at(i) + QStringLiteral(" (") + QString(parts.at(i + 1)).replace(u';', u' ')
                   + u')');
    return out.join(QStringLiteral(";;"));
}

// ---- ScriptedDialogs

ScriptedDialogs::ScriptedDialogs(QList<Reply> replies)
    : m_replies(std::move(replies))
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (current == this)
        setDialogs(nullptr);
}

QStringList ScriptedDialogs::askedTitles() const
{
    QStringList titles;
    for (const Asked &a : m_asked)
        titles.append(a.title);
    return titles;
}

std::optional<ScriptedDialogs::Reply> ScriptedDialogs::take(const QString &title)
{
    for (qsizetype i = 0; i < m_replies.size(); ++i) {
        if (m_replies.at(i).title.isEmpty() || m_replies.at(i).title == title)
            return m_replies.takeAt(i);
    }
    return std::nullopt;
}

Answer ScriptedDialogs::message(QWidget *, const QString &title, const QString &text, Buttons, Icon)
{
    m_asked.append({QStringLiteral("message"), title, text});
    const auto reply = take(title);
    return reply ? reply->answer : Answer::Cancel;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &caption, const QString &filter,
                                      const QString &)
{
    m_asked.append({QStringLiteral("open"), caption, filter});
    const auto reply = take(caption);
    return reply ? reply->path : QString();
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &caption, const QString &filter,
                                      const QString &)
{
    m_asked.append({QStringLiteral("save"), caption, filter});
    const auto reply = take(caption);
    return reply ? reply->path : QString();
}

std::optional<QColor> ScriptedDialogs::color(QWidget *, const QColor &)
{
    m_asked.append({QStringLiteral("color"), {}, {}});
    const auto reply = take({});
    return reply ? reply->color : std::nullopt;
}

std::optional<QFont> ScriptedDialogs::font(QWidget *, const QFont &)
{
    m_asked.append({QStringLiteral("font"), {}, {}});
    const auto reply = take({});
    return reply ? reply->font : std::nullopt;
}

int ScriptedDialogs::exec(QDialog &dialog)
{
    m_asked.append({QStringLiteral("exec"), dialog.objectName(), dialog.windowTitle()});
    const auto reply = take(dialog.objectName());
    return reply && reply->run ? reply->run(dialog) : int(QDialog::Rejected);
}

} // namespace zuva
