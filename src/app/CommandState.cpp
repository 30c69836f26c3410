#include "CommandState.h"

namespace zuva {
namespace {

constexpr std::initializer_list<Command> documentCommands = {
    Command::Close,   Command::AffixList, Command::PageSet,
    Command::Preview, Command::Print,     Command::FindText,
};
constexpr std::initializer_list<Command> dictionaryCommands
    = {Command::CYCX, Command::CYFC, Command::HANQ};
constexpr std::initializer_list<Command> treeButtons = {Command::ExpandTree, Command::FindSection};
constexpr std::initializer_list<Command> editingCommands = {
    Command::Cut,          Command::Copy,
    Command::Paste,        Command::Undo,
    Command::Redo,         Command::InsertDateTime,
    Command::InsertChar,   Command::InsertImage,
    Command::InsertObject, Command::DictionarySeparator,
    Command::EditGroup,
};

} // namespace

CommandState::CommandState()
{
    m_enabled.fill(true);
    m_visible.fill(true);
    setEnabled(documentCommands, false);
    setEnabled(dictionaryCommands, false);
    setEnabled(treeButtons, false);
}

QString CommandState::objectName(Command command)
{
    static const char *const names[commandCount] = {
        "actLoad",        "actOpen",         "actClose",          "actAffixList",
        "actPageSet",     "actPreview",      "actPrint",          "actFindText",
        "actFindNext",    "actSearch",       "actSetup",          "actShowAffix",
        "actHelp",        "actAbout",        "actExit",           "actCYCX",
        "actCYFC",        "actHANQ",         "SpeedButton1",      "SpeedButton7",
        "Separator6",     "actCut",          "actCopy",           "actPaste",
        "actUndo",        "actRedo",         "actInsertDateTime", "actInsertChar",
        "actInsertImage", "actInsertObject", "GroupBox5",         "actPrintDialog",
    };
    return QString::fromLatin1(names[int(command)]);
}

void CommandState::setEnabled(std::initializer_list<Command> commands, bool on)
{
    for (Command c : commands)
        m_enabled[size_t(c)] = on;
}

void CommandState::setVisible(std::initializer_list<Command> commands, bool on)
{
    for (Command c : commands)
        m_visible[size_t(c)] = on;
}

void CommandState::SetBtn()
{
    setEnabled(documentCommands, true);
    emit changed();
}

void CommandState::DisableBT()
{
    setEnabled(documentCommands, false);
    setEnabled(treeButtons, false);
    setEnabled(dictionaryCommands, false);
    emit changed();
}

void CommandState::showSelectedNode()
{
    setEnabled(dictionaryCommands, true);
    setEnabled(treeButtons, true);
    emit changed();
}

void CommandState::sectionSelected(bool isRoot)
{
    setEnabled(treeButtons, !isRoot);
    emit changed();
}

void CommandState::loadEditorRow(const QString &editor)
{
    if (editor == u"2") {
        setVisible({Command::PageSet, Command::Print}, false);
        SetWordLayout();
    } else if (editor == u"1") {
        setVisible({Command::PageSet, Command::Print}, true);
        SetRELayout();
    }
}

void CommandState::SetWordLayout()
{
    setVisible(editingCommands, false);
    emit changed();
}

void CommandState::SetRELayout()
{
    setVisible(editingCommands, true);
    setVisible({Command::PrintDialog}, true);
    emit changed();
}

namespace Layout {

QRect pagePanelRect(double leftMarginMm, int lineWidthPx, const QSize &scrollBox)
{
    const int width = int(leftMarginMm * pixelsPerMm) + lineWidthPx + 40;
    if (width < scrollBox.width())
        return {(scrollBox.width() - width) / 2, 0, width, scrollBox.height()};
    return {0, 0, width, scrollBox.height() - 18};
}

int pagePanelHeight(int panelWidth, const QSize &scrollBox)
{
    return panelWidth > scrollBox.width() ? scrollBox.height() - 18 : scrollBox.height();
}

} // namespace Layout
} // namespace zuva
