#include "CommandState.h"

namespace zuva {
namespace {

constexpr std::initializer_list<Command> documentCommands = {
    Command::Close,   Command::AffixList, Command::PageSet,
    Command::Preview, Command::Print,     Command::FindText,
};
constexpr std::initializer_list<Command> dictionaryCommands
    = {Command::CYCX, Command::CYFC, Command::HANQ};
// Without a document file only opening one, help and the end are offered.
constexpr std::initializer_list<Command> fileCommands = {
    Command::Open, Command::FindNext, Command::Search, Command::Setup, Command::Save, Command::SaveAs,
};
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
    setEnabled(fileCommands, false);
    setEnabled(documentCommands, false);
    setEnabled(dictionaryCommands, false);
    setEnabled(treeButtons, false);
}

void CommandState::setFileOpen(bool open)
{
    setEnabled(fileCommands, open);
    emit changed();
}

QString CommandState::objectName(Command command)
{
    return QString::fromLatin1(commandEntry(command).name);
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

void CommandState::loadEditorRow(Editor editor)
{
    if (editor == Editor::Word) {
        setVisible({Command::PageSet, Command::Print}, false);
        SetWordLayout();
    } else {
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

} // namespace zuva
