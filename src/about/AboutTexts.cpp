#include "AboutTexts.h"

#include "common/StrEncrypt.h"

namespace zuva::AboutTexts {

QString title()
{
    return unscramble(QStringLiteral(
        "#0#32#32#32#17#208#167#191#199#251#214#159#249#180#222#158#131#196#195#221"));
}

QString version()
{
    return unscramble(QStringLiteral("#189#252#254#135#173#154#17#8#15#107"));
}

QString maker()
{
    return unscramble(QStringLiteral("#0#32#32#32#17#223#144#129#198#193#219#145#218#181"));
}

QString purpose()
{
    return unscramble(QStringLiteral(
        "#179#237#243#137#158#141#210#184#171#0#32#32#32#217#152#144#223#143#205#147#234#219#217"
        "#136#180#221#171#243#144#240#248#213#139#173#223#146#225#146#205#254#210#182#186#223"
        "#187#222#147#224#230#215#151#146#208#148#222#147#224#248"));
}

QString contact()
{
    return unscramble(QStringLiteral("#32#0#0#0#113#83#73#89#76#42#25#19#79#94#68#86"));
}

QString partnerSite()
{
    return unscramble(QStringLiteral("#45#2#1#79#84#78#80#85#81#54#16#88#14#67#81"));
}

QString homeSite()
{
    return unscramble(QStringLiteral("#45#2#1#79#75#67#71#89#15#63#13#23#12#65#90#84"));
}

QString contactTarget()
{
    return unscramble(
        QStringLiteral("#55#20#31#13#69#89#11#66#84#44#20#54#4#73#87#92#72#77#63#91#25#19#86"));
}

QString partnerUrl()
{
    return QStringLiteral("https://") + partnerSite() + u'/';
}

QString homeUrl()
{
    return QStringLiteral("https://") + homeSite() + u'/';
}

QString downloadUrl()
{
    return QStringLiteral("https://") + homeSite() + QStringLiteral("/download.asp");
}

} // namespace zuva::AboutTexts
