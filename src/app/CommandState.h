#pragma once

#include "CommandTable.h"
#include "settings/SettingValues.h"

#include <QObject>
#include <QString>
#include <array>

namespace zuva {

// Which commands are enabled and visible. Enabling follows the session (nothing open, a
// document open, a section shown); visibility follows the editor choice.
class CommandState : public QObject
{
    Q_OBJECT
public:
    CommandState();

    static QString objectName(Command command);

    bool enabled(Command command) const { return m_enabled[size_t(command)]; }
    bool visible(Command command) const { return m_visible[size_t(command)]; }

    // A document file is open, or none (then only opening one is offered).
    void setFileOpen(bool open);
    // A document was opened: its six commands become usable.
    void SetBtn();
    // The closed state: document, dictionary and tree-panel commands off.
    void DisableBT();
    // The tree drew its selected node.
    void showSelectedNode();
    // A section was selected; the tree buttons mean nothing on the root.
    void sectionSelected(bool isRoot);

    // A settings row was loaded: every visibility rule of the editor.
    void loadEditorRow(Editor editor);
    // The settings dialog was applied: only the separator and the editing commands.
    void SetWordLayout();
    void SetRELayout();

signals:
    void changed();

private:
    void setEnabled(std::initializer_list<Command> commands, bool on);
    void setVisible(std::initializer_list<Command> commands, bool on);

    std::array<bool, commandCount> m_enabled;
    std::array<bool, commandCount> m_visible;
};

} // namespace zuva
