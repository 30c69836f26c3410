#pragma once

#include <QString>

namespace zuva {

// Which document of the library is open: its name and folder, which find its sections, and its
// root section, whose ID keys the document's own settings row. Empty while none is open.
struct OpenDocument
{
    QString name;
    qint64 folderId = -1;
    qint64 rootId = 0;

    bool isOpen() const { return !name.isEmpty(); }
    void clear() { *this = {}; }
};

} // namespace zuva
