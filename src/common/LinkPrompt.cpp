#include "LinkPrompt.h"

#include "Dialogs.h"
#include "Shell.h"

#include <QCoreApplication>

namespace zuva {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LinkPrompt", text);
}

} // namespace

void openBodyLink(QWidget *parent, const QString &target)
{
    const LinkOutcome outcome = openLink(target, [parent](const QString &full) {
        return dialogs().message(parent, tr("打开链接"),
                                 tr("这个链接不是网页或邮件地址：\n\n%1\n\n要打开它吗？").arg(full),
                                 Buttons::YesNo, Icon::Warning)
            == Answer::Yes;
    });
    if (outcome == LinkOutcome::Refused)
        dialogs().message(
            parent, tr("打开链接"),
            tr("不会打开这个链接：它指向程序、桌面启动文件，或不是完整的地址。\n\n%1").arg(target),
            Buttons::Ok, Icon::Warning);
    else if (outcome == LinkOutcome::Failed)
        dialogs().message(parent, tr("打开链接"), tr("无法打开链接：\n\n%1").arg(target),
                          Buttons::Ok, Icon::Warning);
}

} // namespace zuva
