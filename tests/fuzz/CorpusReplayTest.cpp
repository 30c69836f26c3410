#include "../../fuzz/inputs/FuzzInputs.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Corpus
{
    const char *folder;
    void (*run)(const QByteArray &);
};

class CorpusReplay : public ::testing::TestWithParam<Corpus>
{
};

} // namespace

TEST_P(CorpusReplay, EveryInputEndsInAResultOrAnError)
{
    std::vector<std::unique_ptr<ScopedEnv>> limits;
    for (const auto &limit : fuzzInputs::fuzzLimits)
        limits.push_back(std::make_unique<ScopedEnv>(limit[0], limit[1]));
    const QString folder
        = QStringLiteral(ZUVA_FUZZ_CORPUS "/") + QLatin1StringView(GetParam().folder);
    int replayed = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        const QString path = files.next();
        SCOPED_TRACE(qPrintable(path));
        GetParam().run(readFile(path));
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no corpus in " << qPrintable(folder);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::Values(Corpus {"packed", fuzzInputs::packedForm},
                                           Corpus {"literal", fuzzInputs::literal},
                                           Corpus {"document", fuzzInputs::document},
                                           Corpus {"rtf", fuzzInputs::rtf},
                                           Corpus {"word", fuzzInputs::word}),
                         [](const auto &info) { return std::string(info.param.folder); });
