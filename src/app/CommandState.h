#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

namespace zuva {

// The main window's commands and the controls that follow the same rules. Each one is found in
// the window by its objectName (a QAction or a widget).
enum class Command {
    Load, // actLoad "打开..."
    Open, // actOpen "选择文档资料..."
    Close, // actClose "关闭当前文档"
    AffixList, // actAffixList "文档资料附件列表"
    PageSet, // actPageSet "页面设置"
    Preview, // actPreview "当前栏目预览/打印..."
    Print, // actPrint "打印当前栏目..."
    FindText, // actFindText "在正文中查找..."
    FindNext, // actFindNext "再查找"
    Search, // actSearch "本地搜索"
    Setup, // actSetup "系统缺省参数"
    ShowAffix, // actShowAffix "显示附件窗口"
    Help, // actHelp "操作手册"
    About, // actAbout "关于..."
    Exit, // actExit "结束程序"
    CYCX, // actCYCX "成语释义"
    CYFC, // actCYFC "持意反查"
    HANQ, // actHANQ "汉字字典"
    ExpandTree, // SpeedButton1 "展开目录树"
    FindSection, // SpeedButton7 "栏目查找"
    DictionarySeparator, // Separator6, ahead of the dictionary buttons
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    InsertDateTime,
    InsertChar,
    InsertImage,
    InsertObject,
    EditGroup, // GroupBox5
    PrintDialog, // actPrintDialog
};
inline constexpr int commandCount = int(Command::PrintDialog) + 1;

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

    // A document was opened: its six commands become usable.
    void SetBtn();
    // The closed state: document, dictionary and tree-panel commands off.
    void DisableBT();
    // The tree drew its selected node.
    void showSelectedNode();
    // A section was selected; the tree buttons mean nothing on the root.
    void sectionSelected(bool isRoot);

    // A settings row was loaded: every visibility rule of the editor ("1" or "2").
    void loadEditorRow(const QString &editor);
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

// Sizing of the body area.
namespace Layout {

inline constexpr double pixelsPerMm = 3.781;

// The page panel in its scroll box: as wide as a page of the editor's text width, centred when
// it fits, else at the left with room for the horizontal scroll bar.
QRect pagePanelRect(double leftMarginMm, int lineWidthPx, const QSize &scrollBox);
// The page panel's height once the scroll box has been resized.
int pagePanelHeight(int panelWidth, const QSize &scrollBox);
// The left of the small hide button at the attachment panel's upper right corner.
inline int hideButtonLeft(int panelWidth)
{
    return panelWidth - 18;
}

} // namespace Layout
} // namespace zuva
