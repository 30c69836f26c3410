#include "common/DataFolder.h"

#include "support/ScopedEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zuva;

// The build tree keeps the data beside the program; an installed tree keeps it in share/zuva,
// found from the program's own folder whatever the prefix.
TEST(DataFolder, BesideTheProgramOrInShareOfItsPrefix)
{
    ScopedEnv noOverride("ZUVA_DATA_DIR", {});
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath("bin"));
    const QString bin = prefix.filePath("bin");
    EXPECT_EQ(dataFolderFor(bin), bin + '/') << "no share/zuva: the build tree";

    ASSERT_TRUE(QDir(prefix.path()).mkpath("share/zuva"));
    EXPECT_EQ(dataFolderFor(bin), prefix.filePath("share/zuva/"));
    EXPECT_EQ(dataFolderFor(bin + '/'), prefix.filePath("share/zuva/"));

    ScopedEnv elsewhere("ZUVA_DATA_DIR", "/somewhere/else");
    EXPECT_EQ(dataFolderFor(bin), "/somewhere/else/") << "the environment names another folder";
}
