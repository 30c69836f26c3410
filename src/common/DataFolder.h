#pragma once

#include <QString>

namespace zuva {

// The folder of the program's data: the start page, Editerr.tmp, the help, the sample sources
// and the dictionary programs. Installed, it is share/zuva beside the program's bin/; in the
// build tree it is the program's own folder. ZUVA_DATA_DIR names another one. Ends in '/'.
QString dataFolder();

// The same choice for a program in the given folder.
QString dataFolderFor(const QString &programFolder);

} // namespace zuva
