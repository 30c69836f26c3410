#pragma once

#include "HelpBook.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zuva {

// The help window: a page of a help book with its contents beside it, back and forward through
// the pages visited, and find in the page.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows a book of the program's help folder; a missing book is reported and false returned.
    bool showBook(const QString &programFolder, HelpBook book);
    // Shows a help file, raised; a missing file is reported and false returned.
    bool showFile(const QString &path);

    void backward();
    void forward();
    // Finds the find box's text after the selection (before it with `backward`), wrapping
    // round; says so under the page when there is none.
    bool findNext(bool backward = false);
    void showHeading(int row);

    QTextBrowser *browser() const { return m_browser; }
    QTreeWidget *contents() const { return m_contents; }
    QLineEdit *findBox() const { return m_findBox; }
    QString findMessage() const;

private:
    void refreshContents();
    void refreshButtons();

    QTextBrowser *m_browser = nullptr; // HelpBrowser
    QTreeWidget *m_contents = nullptr; // HelpContents
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QLineEdit *m_findBox = nullptr;
    QLabel *m_findMessage = nullptr;
    QList<HelpHeading> m_headings;
};

} // namespace zuva
