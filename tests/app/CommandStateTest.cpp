/*
 * Unit tests for CommandState. The first follows a session from no file, through an open file, a
 * shown document (SetBtn), a shown section and a selected section, back through DisableBT and a
 * closed file, checking which commands are enabled at each stage. The second checks which commands
 * each editor row and each layout call makes visible.
 */
#include "app/CommandState.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

// Commands that need a document, ones that need a shown section, and ones that need an open
// document file.
const Command documentCommands[] = {Command::Close,   Command::AffixList, Command::PageSet,
                                    Command::Preview, Command::Print,     Command::FindText};
const Command sectionCommands[]
    = {Command::CYCX, Command::CYFC, Command::HANQ, Command::ExpandTree, Command::FindSection};
const Command fileCommands[] = {Command::Open,  Command::FindNext, Command::Search,
                                Command::Setup, Command::Save,     Command::SaveAs};

} // namespace

TEST(CommandState, FollowsTheSession)
{
    CommandState state;
    for (Command c : documentCommands)
        EXPECT_FALSE(state.enabled(c)) << state.objectName(c).toStdString();
    for (Command c : sectionCommands)
        EXPECT_FALSE(state.enabled(c));
    // Without a document file only opening one is offered, beside help and the end.
    for (Command c : fileCommands)
        EXPECT_FALSE(state.enabled(c)) << state.objectName(c).toStdString();
    for (Command c : {Command::Load, Command::ShowAffix, Command::Help, Command::About,
                      Command::Exit})
        EXPECT_TRUE(state.enabled(c));
    // Opening a file enables every file command without touching the document commands.
    state.setFileOpen(true);
    for (Command c : fileCommands)
        EXPECT_TRUE(state.enabled(c)) << state.objectName(c).toStdString();

    // A document alone enables the document commands but not the section ones.
    state.SetBtn();
    for (Command c : documentCommands)
        EXPECT_TRUE(state.enabled(c));
    for (Command c : sectionCommands)
        EXPECT_FALSE(state.enabled(c)) << "a document alone shows no section";

    state.showSelectedNode();
    for (Command c : sectionCommands)
        EXPECT_TRUE(state.enabled(c));
    // A selected section turns off tree expansion and section search but keeps lookup enabled.
    state.sectionSelected(true);
    EXPECT_FALSE(state.enabled(Command::ExpandTree));
    EXPECT_FALSE(state.enabled(Command::FindSection));
    EXPECT_TRUE(state.enabled(Command::CYCX)) << "the root still has text to look up";
    state.sectionSelected(false);
    EXPECT_TRUE(state.enabled(Command::ExpandTree));

    // DisableBT drops document and section commands only; the file commands remain until the file
    // itself is closed.
    state.DisableBT();
    for (Command c : documentCommands)
        EXPECT_FALSE(state.enabled(c));
    for (Command c : sectionCommands)
        EXPECT_FALSE(state.enabled(c));
    EXPECT_TRUE(state.enabled(Command::Load));
    EXPECT_TRUE(state.enabled(Command::Save)) << "the document file is still open";
    state.setFileOpen(false);
    EXPECT_FALSE(state.enabled(Command::Save));
}

TEST(CommandState, EditorChoiceDecidesVisibility)
{
    CommandState state;
    // The Word row hides page setup, print, the dictionary separator and the editing commands.
    state.loadEditorRow(Editor::Word);
    for (Command c : {Command::PageSet, Command::Print, Command::DictionarySeparator, Command::Cut,
                      Command::InsertObject, Command::EditGroup})
        EXPECT_FALSE(state.visible(c)) << state.objectName(c).toStdString();
    EXPECT_TRUE(state.visible(Command::Preview)) << "both editors preview";

    // Applying the dialog touches only the separator and the editing commands.
    state.SetRELayout();
    EXPECT_TRUE(state.visible(Command::DictionarySeparator));
    EXPECT_TRUE(state.visible(Command::Cut));
    EXPECT_FALSE(state.visible(Command::PageSet));
    EXPECT_FALSE(state.visible(Command::Print));

    // Switching back to the built-in editor brings page setup and print back.
    state.loadEditorRow(Editor::BuiltIn);
    EXPECT_TRUE(state.visible(Command::PageSet));
    EXPECT_TRUE(state.visible(Command::Print));
    // SetWordLayout hides the separator without hiding print.
    state.SetWordLayout();
    EXPECT_FALSE(state.visible(Command::DictionarySeparator));
    EXPECT_TRUE(state.visible(Command::Print));
}
