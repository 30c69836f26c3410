#pragma once

#include <QString>

namespace zuva {

// Gives a new object its objectName on the line that makes it; tests and style sheets find
// controls by these names.
template<typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace zuva
