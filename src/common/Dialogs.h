#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace zuva {

enum class Answer { Ok, Cancel, Yes, No };

// Which buttons a message box offers.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

enum class Icon { None, Information, Question, Warning, Critical };

// Every message box, question, file chooser, colour and font dialog, and every modal window,
// goes through here: the program shows the real Qt dialog, tests answer from a script.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual Answer message(QWidget *parent, const QString &title, const QString &text,
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::Information)
        = 0;
    // `filter` is in the "描述|*.ext|描述|*.*" form; an empty result means cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &directory = {})
        = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &directory = {})
        = 0;
    virtual std::optional<QColor> color(QWidget *parent, const QColor &initial) = 0;
    virtual std::optional<QFont> font(QWidget *parent, const QFont &initial) = 0;
    // Runs a modal window and returns its result code.
    virtual int exec(QDialog &dialog) = 0;

    // A plain notice with an OK button.
    void inform(QWidget *parent, const QString &title, const QString &text)
    {
        message(parent, title, text, Buttons::Ok, Icon::Information);
    }
};

// The dialogs in force; the real ones unless a test installed its own.
Dialogs &dialogs();
void setDialogs(Dialogs *dialogs); // nullptr restores the real ones

// "描述|*.zvd|所有文件|*.*" becomes "描述 (*.zvd);;所有文件 (*.*)".
QString qtFileFilter(const QString &filter);

// Answers dialogs from a script, in order, and records what was asked. Installed for its
// lifetime. A dialog that the script does not expect is answered Cancel (or nothing) and
// recorded, so a test sees it in asked().
class ScriptedDialogs : public Dialogs
{
public:
    struct Asked
    {
        QString kind {}; // "message", "open", "save", "color", "font", "exec"
        QString title {};
        QString text {};
    };
    struct Reply
    {
        QString title; // empty: any
        Answer answer = Answer::Ok; // for messages
        QString path; // for file choosers
        std::optional<QColor> color; // for the colour dialog
        std::optional<QFont> font; // for the font dialog
        std::function<int(QDialog &)> run; // for modal windows (by objectName in `title`)
    };

    explicit ScriptedDialogs(QList<Reply> replies = {});
    ~ScriptedDialogs() override;

    void add(const Reply &reply) { m_replies.append(reply); }
    const QList<Asked> &asked() const { return m_asked; }
    QStringList askedTitles() const;
    int pending() const { return int(m_replies.size()); }

    Answer message(QWidget *parent, const QString &title, const QString &text, Buttons buttons,
                   Icon icon) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &directory) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override;
    std::optional<QFont> font(QWidget *parent, const QFont &initial) override;
    int exec(QDialog &dialog) override;

private:
    std::optional<Reply> take(const QString &title);

    QList<Reply> m_replies;
    QList<Asked> m_asked;
};

} // namespace zuva
