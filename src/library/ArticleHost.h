#pragma once

#include <QString>

namespace zuva {

// What opening a document asks of the main window, in the order the library calls it.
class ArticleHost
{
public:
    virtual ~ArticleHost() = default;
    // Clears the pending-change flag (nothing is saved), records the document as the current
    // one, enables the section tree and sets the caption.
    virtual void beginArticle(const QString &name, qint64 folderId) = 0;
    // Loads the section tree (which shows the first section); returns the first node's ID, or 0
    // when the tree is empty. Errors are thrown.
    virtual qint64 loadArticleTree(const QString &name, qint64 folderId) = 0;
    // Records the root section, brings the commands up to date and checks the tree.
    virtual void finishArticle(qint64 rootId) = 0;
};

} // namespace zuva
