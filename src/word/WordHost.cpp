#include "WordHost.h"

#include "WordApplication.h"
#include "WordDocument.h"

namespace zuva {
namespace {

RecordingWordHost &recordingHost()
{
    static RecordingWordHost host;
    return host;
}

WordHost *installedHost = nullptr;

} // namespace

WordHost &WordHost::current()
{
    if (installedHost)
        return *installedHost;
    return recordingHost();
}

void WordHost::install(WordHost *host)
{
    installedHost = host;
}

void RecordingWordHost::printOut(WordDocument &document)
{
    printed.append(document.plainText());
}

void RecordingWordHost::setVisible(WordApplication &application, bool visible)
{
    if (visible)
        shown.append(application.caption());
}

} // namespace zuva
