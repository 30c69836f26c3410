#pragma once

#include <QIcon>
#include <QIdentityProxyModel>

namespace zuva {

// The tree image list: 0 a document, 3 a section, 4 a selected section, 9 a section with
// attachments, 10 and 11 the same two for sections that stay out of the composed article.
// Drawn here, so the trees look the same on every desktop.
namespace TreeImages {
QIcon icon(int index, int selectedIndex);
}

// Shows the tree's image indices as icons (the selected image in the selected mode).
class TreeIconModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override;
};

} // namespace zuva
