#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace zuva {

// Hands the selected text to a companion dictionary program. The dictionary listens on a local
// socket named after its window: the program's stem and this reader's process ID, so readers
// side by side each reach their own copy. When none answers, the program is started from the
// reader's folder with that name as its only argument; 500 ms later the text goes to it, in GBK
// ending with one zero byte (docs/DICTIONARY.md).
class DictionaryBridge : public QObject
{
    Q_OBJECT
public:
    enum class Dictionary {
        Idioms, // KOLM: explain an idiom (mode "1") or find idioms by meaning (mode "2")
        Characters, // HANQ: the character dictionary, no mode line
    };

    // `processId` names this reader's copies: this process's own unless a test says otherwise.
    explicit DictionaryBridge(const QString &programFolder, qint64 processId = -1,
                              QObject *parent = nullptr);

    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    static QString stem(Dictionary dictionary);
    QString programPath(Dictionary dictionary) const;
    // The stem and this process's ID: the name the dictionary listens on.
    QString windowName(Dictionary dictionary) const;
    // What to tell the user when the program is missing; empty when it is there.
    QString missingMessage(Dictionary dictionary) const;
    // The placeholder host named in the not-installed messages.
    static QString downloadHost();

    // The memo's text for a lookup: the text, and for the idioms the mode line.
    static QString memoText(Dictionary dictionary, const QString &text, const QString &modeLine);
    // The bytes sent: the memo in GBK (a character GBK cannot write as '?'), then a zero byte.
    static QByteArray payload(const QString &memo);

    // Starts the dictionary when none answers on its name, and sends the memo 500 ms later,
    // once; the send is reported by `sent`.
    void lookUp(Dictionary dictionary, const QString &memo);

    // SendToDictionary: one bounded attempt; false when nothing listens on the name.
    static bool send(const QString &windowName, const QByteArray &payload);
    static bool answers(const QString &windowName);

signals:
    void sent(const QString &windowName, bool reached);

private:
    QString m_programFolder;
    qint64 m_processId;
    QTimer m_timer3;
    QString m_pendingName;
    QByteArray m_pendingPayload;
    QElapsedTimer m_started; // valid while a dictionary we started may still be coming up
};

} // namespace zuva
