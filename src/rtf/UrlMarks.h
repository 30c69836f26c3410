#pragma once

class QColor;
class QTextBlock;
class QTextDocument;

namespace zuva {

// Marks URLs written plainly in a document's text as links (www. ones as http), in the given
// colour and underlined; text that already is a link is left alone. The document's modified
// state is kept: marking is no change of the user's.
void markUrls(QTextDocument &doc, const QColor &linkColor);

// The same for one paragraph, as text is typed: the marking joins the user's last edit, so one
// undo takes back both.
void markUrls(const QTextBlock &block, const QColor &linkColor);

} // namespace zuva
