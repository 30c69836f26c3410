#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace zuva {

class WordApplication;
class WordDocument;

// The Word preview of a section, never shown itself: each preview is a Word application of its
// own, holding a copy of the section's body, left open for the user to print from.
class TForm13 : public QObject
{
    Q_OBJECT
public:
    TForm13();
    ~TForm13() override;

    // A new hidden application captioned with the section title, with one new document; its
    // window index is kept. A Word that cannot start leaves no application (nothing thrown).
    void ConnectWord(const QString &title);
    // The body copied from the embedded document into the preview's: a blank, then the body,
    // through the clipboard. Without an application this throws, as Word's automation would.
    void compose(WordDocument &embedded);
    // The preview's application becomes visible.
    void DisplayWord();

    WordApplication *application() const { return m_word; }
    int windowIndex() const { return m_windowIndex; }

private:
    // Every preview stays open: the program lets go of it, nothing closes it.
    std::vector<std::unique_ptr<WordApplication>> m_previews;
    WordApplication *m_word = nullptr;
    int m_windowIndex = 0;
};

} // namespace zuva
