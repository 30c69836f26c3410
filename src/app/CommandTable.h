#pragma once

#include <QKeyCombination>
#include <optional>
#include <span>

namespace zuva {

// The main window's commands and the controls that follow the same rules.
enum class Command {
    Load,
    Open,
    Close,
    AffixList,
    PageSet,
    Preview,
    Print,
    FindText,
    FindNext,
    Search,
    Setup,
    ShowAffix,
    Help,
    About,
    Exit,
    CYCX,
    CYFC,
    HANQ,
    ExpandTree,
    FindSection,
    DictionarySeparator,
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    InsertDateTime,
    InsertChar,
    InsertImage,
    InsertObject,
    EditGroup,
    PrintDialog,
    Save,
    SaveAs,
};
inline constexpr int commandCount = int(Command::SaveAs) + 1;

// The picture of a command: one of the style's standard pictures, or a letter.
enum class CommandIcon {
    None,
    FileOpen,
    FolderOpen,
    Close,
    DetailedList,
    Preview,
    Info,
    List,
    Computer,
    Save,
    Letter,
};

// What a command is in the window.
enum class CommandKind {
    Action, // a QAction of the main window, in menus and on the tool bar
    Separator, // a named tool bar separator that shows and hides with other commands
    Control, // a control another part of the window builds, or none at all
};

// One command, written once: its object name, caption, hint, shortcut and picture.
struct CommandEntry
{
    Command command;
    CommandKind kind;
    const char *name; // objectName
    const char *caption = nullptr;
    const char *hint = nullptr; // tool tip and status tip
    QKeyCombination shortcut = {};
    CommandIcon icon = CommandIcon::None;
    const char *letter = nullptr; // the picture of a Letter icon
    const char *toolButton = nullptr; // objectName of its tool bar button
};

// Every command, in the order of Command.
std::span<const CommandEntry> commandTable();
const CommandEntry &commandEntry(Command command);

// Where the commands stand; an empty entry is a separator.
using CommandSlot = std::optional<Command>;
struct MenuEntry
{
    const char *name;
    const char *title;
    std::span<const CommandSlot> items;
};
std::span<const MenuEntry> menuLayout();
std::span<const CommandSlot> toolBarLayout();

} // namespace zuva
