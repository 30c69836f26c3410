#pragma once

#include "WorkingCopy.h"
#include "outline/SectionTree.h"

// The section tree of one document, from the arguments "IN.zvd NAME FOLDER_ID", loaded as the
// reader loads it. Throws when the folder is no number or holds no such document.
class DocumentTree
{
public:
    explicit DocumentTree(const QStringList &args)
        : m_copy(args.at(0))
        , m_tree(m_copy.db())
    {
        bool ok = false;
        const qint64 folder = args.at(2).toLongLong(&ok);
        if (!ok)
            throw zuva::Error(
                QStringLiteral("文件夹 ID 不是整数：%1。请用 zvd ls 列出的编号。").arg(args.at(2)));
        m_tree.LoadTree(QStringLiteral("Article"), folder, args.at(1));
        if (m_tree.idList().isEmpty())
            throw zuva::Error(
                QStringLiteral("文件夹 %1 中没有文档 %2。请用 zvd ls 查看文档和文件夹。")
                    .arg(args.at(2), args.at(1)));
    }
    zuva::Connection &db() { return m_copy.db(); }
    zuva::SectionTree &tree() { return m_tree; }

private:
    WorkingCopy m_copy;
    zuva::SectionTree m_tree;
};
