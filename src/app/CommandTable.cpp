#include "CommandTable.h"

#include <array>

namespace zuva {
namespace {

using K = CommandKind;
using I = CommandIcon;
using C = Command;

// clang-format off
constexpr CommandEntry table[] = {
    {C::Load, K::Action, "actLoad", "打开...", "打开文档文件...", {}, I::FileOpen},
    {C::Open, K::Action, "actOpen", "选择文档资料...", "选择文档资料...", {}, I::FolderOpen},
    {C::Close, K::Action, "actClose", "关闭当前文档", "关闭当前文档", {}, I::Close},
    {C::AffixList, K::Action, "actAffixList", "文档资料附件列表", "显示文档资料附件列表", {},
     I::DetailedList},
    {C::PageSet, K::Action, "actPageSet", "页面设置", "页面设置"},
    {C::Preview, K::Action, "actPreview", "当前栏目预览/打印...", "打印预览...", {}, I::Preview,
     nullptr, "btnPreview1"},
    {C::Print, K::Action, "actPrint", "打印当前栏目...", "打印当前栏目...", {}, I::Letter, "印",
     "btnPrint1"},
    {C::FindText, K::Action, "actFindText", "在正文中查找...", "在正文中查找...", {}, I::Info},
    {C::FindNext, K::Action, "actFindNext", "再查找", "再查找", Qt::Key_F3},
    {C::Search, K::Action, "actSearch", "本地搜索", "本地搜索", {}, I::List},
    {C::Setup, K::Action, "actSetup", "系统缺省参数", "系统缺省参数", {}, I::Computer},
    {C::ShowAffix, K::Action, "actShowAffix", "显示附件窗口", "显示附件窗口"},
    {C::Help, K::Action, "actHelp", "操作手册", "提示", {}, I::Letter, "?"},
    {C::About, K::Action, "actAbout", "关于...", "关于..."},
    {C::Exit, K::Action, "actExit", "结束程序", "结束程序"},
    {C::CYCX, K::Action, "actCYCX", "成语释义", "成语释义", {}, I::Letter, "成", "tbtCYCX"},
    {C::CYFC, K::Action, "actCYFC", "持意反查", "持意反查", {}, I::Letter, "反", "tbtCYFC"},
    {C::HANQ, K::Action, "actHANQ", "汉字字典", "汉字字典", {}, I::Letter, "字", "ToolButton1"},
    {C::ExpandTree, K::Control, "SpeedButton1"},
    {C::FindSection, K::Control, "SpeedButton7"},
    {C::DictionarySeparator, K::Separator, "Separator6"},
    {C::Cut, K::Action, "actCut", "剪切", "剪切"},
    {C::Copy, K::Action, "actCopy", "复制", "复制"},
    {C::Paste, K::Action, "actPaste", "粘贴", "粘贴"},
    {C::Undo, K::Action, "actUndo", "撤消", "撤消"},
    {C::Redo, K::Action, "actRedo", "重做", "重做"},
    {C::InsertDateTime, K::Action, "actInsertDateTime", "插入日期时间", "插入日期时间"},
    {C::InsertChar, K::Action, "actInsertChar", "插入特殊字符", "插入特殊字符"},
    {C::InsertImage, K::Action, "actInsertImage", "插入图片", "插入图片"},
    {C::InsertObject, K::Action, "actInsertObject", "插入对象", "插入对象"},
    {C::EditGroup, K::Control, "GroupBox5"},
    {C::PrintDialog, K::Action, "actPrintDialog", "打印...", "打印..."},
    {C::Save, K::Action, "actSave", "保存文档", "保存文档", QKeyCombination(Qt::CTRL, Qt::Key_S),
     I::Save},
    {C::SaveAs, K::Action, "actSaveAs", "另存为...", "把文档文件另存为..."},
};
// clang-format on

constexpr bool inCommandOrder()
{
    for (int i = 0; i < commandCount; ++i) {
        if (int(table[i].command) != i)
            return false;
    }
    return std::size(table) == size_t(commandCount);
}
static_assert(inCommandOrder(), "the command table lists every command in the order of Command");

constexpr CommandSlot separator = std::nullopt;

constexpr CommandSlot fileMenu[] = {
    C::Load,   C::Save,    C::SaveAs,  separator, C::Close,  separator, C::AffixList,
    separator, C::PageSet, C::Preview, C::Print,  separator, C::Exit,
};
constexpr CommandSlot searchMenu[] = {C::Search};
constexpr CommandSlot toolsMenu[] = {C::Setup, separator, C::ShowAffix};
constexpr CommandSlot helpMenu[] = {C::Help, separator, C::About};

constexpr MenuEntry menus[] = {
    {"N1", "文件", fileMenu},
    {"N2", "搜索", searchMenu},
    {"N3", "设置和工具", toolsMenu},
    {"N4", "提示", helpMenu},
};

constexpr CommandSlot toolBar[] = {
    C::Load,
    C::Open,
    C::Save,
    separator,
    C::Search,
    C::AffixList,
    separator,
    C::Print,
    C::Preview,
    C::FindText,
    C::DictionarySeparator,
    C::CYCX,
    C::CYFC,
    C::HANQ,
    separator,
    C::Setup,
    C::Help,
};

} // namespace

std::span<const CommandEntry> commandTable()
{
    return table;
}

const CommandEntry &commandEntry(Command command)
{
    return table[size_t(command)];
}

std::span<const MenuEntry> menuLayout()
{
    return menus;
}

std::span<const CommandSlot> toolBarLayout()
{
    return toolBar;
}

} // namespace zuva
