#include "app/CommandState.h"

#include <gtest/gtest.h>

using namespace zuva;

namespace {

const Command documentCommands[] = {Command::Close,   Command::AffixList, Command::PageSet,
                                    Command::Preview, Command::Print,     Command::FindText};
const Command sectionCommands[]
    = {Command::CYCX, Command::CYFC, Command::HANQ, Command::ExpandTree, Command::FindSection};

} // namespace

TEST(CommandState, FollowsTheSession)
{
    CommandState state;
    for (Command c : documentCommands)
        EXPECT_FALSE(state.enabled(c)) << state.objectName(c).toStdString();
    for (Command c : sectionCommands)
        EXPECT_FALSE(state.enabled(c));
    for (Command c :
         {Command::Load, Command::Open, Command::FindNext, Command::Search, Command::Setup,
          Command::ShowAffix, Command::Help, Command::About, Command::Exit})
        EXPECT_TRUE(state.enabled(c));

    state.SetBtn();
    for (Command c : documentCommands)
        EXPECT_TRUE(state.enabled(c));
    for (Command c : sectionCommands)
        EXPECT_FALSE(state.enabled(c)) << "a document alone shows no section";

    state.showSelectedNode();
    for (Command c : sectionCommands)
        EXPECT_TRUE(state.enabled(c));
    state.sectionSelected(true);
    EXPECT_FALSE(state.enabled(Command::ExpandTree));
    EXPECT_FALSE(state.enabled(Command::FindSection));
    EXPECT_TRUE(state.enabled(Command::CYCX)) << "the root still has text to look up";
    state.sectionSelected(false);
    EXPECT_TRUE(state.enabled(Command::ExpandTree));

    state.DisableBT();
    for (Command c : documentCommands)
        EXPECT_FALSE(state.enabled(c));
    for (Command c : sectionCommands)
        EXPECT_FALSE(state.enabled(c));
    EXPECT_TRUE(state.enabled(Command::Load));
}

TEST(CommandState, EditorChoiceDecidesVisibility)
{
    CommandState state;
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

    state.loadEditorRow(Editor::BuiltIn);
    EXPECT_TRUE(state.visible(Command::PageSet));
    EXPECT_TRUE(state.visible(Command::Print));
    state.SetWordLayout();
    EXPECT_FALSE(state.visible(Command::DictionarySeparator));
    EXPECT_TRUE(state.visible(Command::Print));
}
