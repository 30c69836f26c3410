#pragma once

#include "AttachmentLists.h"

#include <QObject>

class QAction;
class QLineEdit;
class QListWidget;
class QToolButton;
class QWidget;

namespace zuva {

class Connection;

// The attachment side of the main window: the three lists of the shown section with their name
// boxes and open buttons, and the sort choice. It builds the three tab pages; the main window
// places them and hears from the pane through its signals. The rules live in AttachmentLists.
class AttachmentPane : public QObject
{
    Q_OBJECT
public:
    explicit AttachmentPane(Connection &db, QObject *parent = nullptr);
    ~AttachmentPane() override;

    // The pages the main window places: TabSheet1, TabSheet2, TabSheet3.
    QWidget *notePage() const { return m_pages[0]; }
    QWidget *materialPage() const { return m_pages[1]; }
    QWidget *guidePage() const { return m_pages[2]; }

    QListWidget *noteList() const { return m_lists[0]; } // LVNote
    QListWidget *materialList() const { return m_lists[1]; } // LVResource
    QListWidget *guideList() const { return m_lists[2]; } // LVHelp
    QLineEdit *noteName() const { return m_noteName; } // Edit4
    QLineEdit *guideName() const { return m_guideName; } // Edit5
    QAction *sortByName() const { return m_byName; } // N41
    QAction *sortByInput() const { return m_byInput; } // N42
    AttachmentLists &lists() { return m_model; }

    // Refills the lists for a section (0: none) and returns the total; tabCaptionChanged and
    // totalChanged report what to show.
    int DisplayAffixNum(qint64 sectionId);
    int DisplayAffixNum() { return DisplayAffixNum(m_model.sectionId()); }
    void clear(); // the closed state: empty lists

    void SpeedButton19Click(); // open the note card named in Edit4 (or the selected recording)
    void SpeedButton16Click(); // open the selected material
    void SpeedButton22Click(); // open the guide named in Edit5
    void SpeedButton26Click(); // the recorder
    void N41Click();
    void N42Click();

signals:
    void tabCaptionChanged(int page, const QString &caption);
    void totalChanged(int total);
    // A text attachment to open in the attachment editor: mode 1 editable, 2 read-only.
    void openTextAttachmentRequested(qint64 sectionId, const QString &kind, const QString &name,
                                     int mode);
    void recorderRequested();

private:
    QWidget *buildPage(int list, QLineEdit **nameBox, QList<QToolButton *> buttons);
    QToolButton *button(const char *name, const QString &hint, const QString &text);
    void fill();
    const AttachmentRow *firstSelected(int list) const;
    void openFile(const AttachmentRow &row);
    void open(const AttachmentLists::Opening &opening, const QString &name);
    void showError(const QString &text);
    QWidget *dialogParent() const;

    AttachmentLists m_model;
    QWidget *m_pages[3] {};
    QListWidget *m_lists[3] {};
    QLineEdit *m_noteName = nullptr;
    QLineEdit *m_guideName = nullptr;
    QAction *m_byName = nullptr;
    QAction *m_byInput = nullptr;
};

} // namespace zuva
