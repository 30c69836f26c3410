#pragma once

#include "Database.h"

#include <QString>

namespace zuva {

// The settings dialog's data source: the database being opened, its own connection, the
// version check and the upgrade. The dialog's hidden tab shows this state; the session start
// drives it.
class DataSource
{
public:
    DataSource() = default;

    // The path field. Changing it clears the version and message lines, enables the test and
    // hides the upgrade.
    void setPath(const QString &path);
    const QString &path() const { return m_path; }

    // Opens the database and reads its version; records success or failure in the first
    // message line and never throws.
    void testConnection();

    // Reads the version; upgrades an old database, else takes the text limit. Errors of the
    // connection or the version table reach the caller.
    bool GetVersion();

    // Brings an old database to the current version; records the outcome in the first message
    // line and never throws. All or nothing: a failed upgrade leaves the database unchanged.
    void upgrade();

    // The dialog's own connection, shared with saving the settings.
    Connection &connection() { return m_connection; }

    const QString &versionLine() const { return m_versionLine; }
    const QString &message1() const { return m_message1; }
    const QString &message2() const { return m_message2; }
    int textLimit() const { return m_textLimit; } // characters
    QString textLimitField() const; // thousands, truncated
    void setTextLimit(int characters) { m_textLimit = characters; }
    bool testEnabled() const { return m_testEnabled; }
    bool upgradeVisible() const { return m_upgradeVisible; }
    bool cancelEnabled() const
    {
        return m_cancelEnabled;
    } // off for the rest of the run after an upgrade
    bool settingsButtonsEnabled() const { return m_settingsButtonsEnabled; }
    // What the last upgrade did: whether it raised the version row to the current version (an
    // old database that already has the text limit keeps its version; only the recordings'
    // storage marks are mended).
    bool versionRaised() const { return m_versionRaised; }

private:
    void reconnect();
    QString readVersion();

    Connection m_connection;
    QString m_path;
    QString m_versionLine;
    QString m_message1;
    QString m_message2;
    int m_textLimit = 0;
    bool m_testEnabled = true;
    bool m_upgradeVisible = false;
    bool m_cancelEnabled = true;
    bool m_settingsButtonsEnabled = false;
    bool m_versionRaised = false;
};

} // namespace zuva
