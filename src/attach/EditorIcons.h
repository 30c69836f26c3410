#pragma once

#include <QIcon>

namespace zuva {

// The pictures of the attachment editor's two tool bars and of the voice recorder's buttons.
enum class EditorIcon {
    Save,
    Quit,
    Replace,
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    DateTime,
    Character,
    Image,
    Object,
    Bold,
    Italic,
    Underline,
    Colour,
    Font,
    AlignLeft,
    AlignCentre,
    AlignRight,
    Bullets,
    Numbers,
    Subscript,
    Superscript,
    Indent,
    Unindent,
    Record,
    Pause,
    Stop,
};

// The desktop theme's picture where the theme has one, else our own drawing: without a theme a
// tool bar would show its commands as words and overflow.
QIcon editorIcon(EditorIcon icon);

// Our own drawing, whatever the theme has: for a row of buttons whose other pictures no theme
// names (the recorder's).
QIcon drawnEditorIcon(EditorIcon icon);

} // namespace zuva
