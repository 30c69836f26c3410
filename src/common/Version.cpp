#include "Version.h"

namespace zuva {

QString programVersion()
{
    return QStringLiteral(ZUVA_VERSION);
}

} // namespace zuva
