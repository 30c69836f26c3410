#include "RtfKeywords.h"

#include <algorithm>
#include <array>

namespace zuva::rtf {

namespace {

struct Entry
{
    std::string_view name;
    Kw kw;
};

// clang-format off
constexpr Entry kEntries[] = {
    // destinations that hold no body text
    {"aftncn", Kw::SkipDest}, {"aftnsep", Kw::SkipDest}, {"aftnsepc", Kw::SkipDest},
    {"annotation", Kw::SkipDest}, {"atnauthor", Kw::SkipDest}, {"atnid", Kw::SkipDest},
    {"comment", Kw::SkipDest}, {"do", Kw::SkipDest}, {"fchars", Kw::SkipDest},
    {"filetbl", Kw::SkipDest}, {"footer", Kw::SkipDest}, {"footerf", Kw::SkipDest},
    {"footerl", Kw::SkipDest}, {"footerr", Kw::SkipDest}, {"footnote", Kw::SkipDest},
    {"ftncn", Kw::SkipDest}, {"ftnsep", Kw::SkipDest}, {"ftnsepc", Kw::SkipDest},
    {"header", Kw::SkipDest}, {"headerf", Kw::SkipDest}, {"headerl", Kw::SkipDest},
    {"headerr", Kw::SkipDest}, {"info", Kw::SkipDest}, {"lchars", Kw::SkipDest},
    {"nonesttables", Kw::SkipDest}, {"nonshppict", Kw::SkipDest}, {"objdata", Kw::SkipDest},
    {"private", Kw::SkipDest}, {"revtbl", Kw::SkipDest}, {"rsidtbl", Kw::SkipDest},
    {"shpinst", Kw::SkipDest}, {"stylesheet", Kw::SkipDest}, {"tc", Kw::SkipDest},
    {"tcn", Kw::SkipDest}, {"template", Kw::SkipDest}, {"txe", Kw::SkipDest},
    {"xe", Kw::SkipDest}, {"xmlnstbl", Kw::SkipDest},
    // document
    {"rtf", Kw::Rtf}, {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca},
    {"ansicpg", Kw::AnsiCpg}, {"deff", Kw::Deff}, {"uc", Kw::Uc}, {"u", Kw::U},
    {"upr", Kw::Upr}, {"ud", Kw::Ud}, {"fonttbl", Kw::FontTbl}, {"colortbl", Kw::ColorTbl},
    {"f", Kw::F}, {"fcharset", Kw::FCharset}, {"cpg", Kw::Cpg}, {"red", Kw::Red},
    {"green", Kw::Green}, {"blue", Kw::Blue},
    // characters
    {"plain", Kw::Plain}, {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul}, {"ulnone", Kw::UlNone},
    {"uld", Kw::UlKind}, {"uldash", Kw::UlKind}, {"uldashd", Kw::UlKind},
    {"uldashdd", Kw::UlKind}, {"uldb", Kw::UlKind}, {"ulhwave", Kw::UlKind},
    {"ulldash", Kw::UlKind}, {"ulth", Kw::UlKind}, {"ulthd", Kw::UlKind},
    {"ulthdash", Kw::UlKind}, {"ulthdashd", Kw::UlKind}, {"ulthdashdd", Kw::UlKind},
    {"ulthldash", Kw::UlKind}, {"ululdbwave", Kw::UlKind}, {"ulw", Kw::UlKind},
    {"ulwave", Kw::UlKind}, {"strike", Kw::Strike}, {"striked", Kw::StrikeD}, {"fs", Kw::Fs},
    {"cf", Kw::Cf}, {"cb", Kw::Cb}, {"chcbpat", Kw::Cb}, {"highlight", Kw::Highlight},
    {"super", Kw::Super}, {"sub", Kw::Sub}, {"nosupersub", Kw::NoSuperSub}, {"v", Kw::V},
    // paragraphs
    {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qc", Kw::Qc}, {"qr", Kw::Qr}, {"qj", Kw::Qj},
    {"qd", Kw::Qj}, {"li", Kw::Li}, {"lin", Kw::Li}, {"ri", Kw::Ri}, {"rin", Kw::Ri},
    {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"intbl", Kw::Intbl}, {"itap", Kw::Itap},
    {"tx", Kw::Tx},
    // breaks, tables and symbols
    {"par", Kw::Par}, {"page", Kw::Par}, {"sect", Kw::Par}, {"line", Kw::Line},
    {"softline", Kw::Line}, {"tab", Kw::Tab}, {"cell", Kw::Cell}, {"row", Kw::Row},
    {"nestcell", Kw::NestCell}, {"nestrow", Kw::NestRow}, {"trowd", Kw::Trowd},
    {"cellx", Kw::Cellx}, {"nesttableprops", Kw::NestTableProps}, {"emdash", Kw::Emdash},
    {"endash", Kw::Endash}, {"bullet", Kw::Bullet}, {"chftn", Kw::Chftn}, {"lquote", Kw::Lquote},
    {"ftnnar", Kw::NoteNumbering}, {"ftnnalc", Kw::NoteNumbering}, {"ftnnauc", Kw::NoteNumbering},
    {"ftnnrlc", Kw::NoteNumbering}, {"ftnnruc", Kw::NoteNumbering}, {"ftnnchi", Kw::NoteNumbering},
    {"aftnnar", Kw::NoteNumbering}, {"aftnnalc", Kw::NoteNumbering},
    {"aftnnauc", Kw::NoteNumbering}, {"aftnnrlc", Kw::NoteNumbering},
    {"aftnnruc", Kw::NoteNumbering}, {"aftnnchi", Kw::NoteNumbering},
    {"ftnstart", Kw::NoteStart}, {"aftnstart", Kw::NoteStart},
    {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote}, {"rdblquote", Kw::Rdblquote},
    {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace}, {"qmspace", Kw::Qmspace},
    {"zwj", Kw::Zwj}, {"zwnj", Kw::Zwnj}, {"ltrmark", Kw::Ltrmark}, {"rtlmark", Kw::Rtlmark},
    {"bin", Kw::Bin},
    // fields
    {"field", Kw::Field}, {"fldinst", Kw::FldInst}, {"fldrslt", Kw::FldRslt},
    // pictures
    {"pict", Kw::Pict}, {"shppict", Kw::ShpPict}, {"pngblip", Kw::PngBlip},
    {"jpegblip", Kw::JpegBlip}, {"dibitmap", Kw::DiBitmap}, {"wbitmap", Kw::WBitmap},
    {"wmetafile", Kw::Metafile}, {"emfblip", Kw::Metafile}, {"macpict", Kw::Metafile},
    {"pmmetafile", Kw::Metafile}, {"picw", Kw::PicW}, {"pich", Kw::PicH},
    {"picwgoal", Kw::PicWGoal}, {"pichgoal", Kw::PicHGoal}, {"picscalex", Kw::PicScaleX},
    {"picscaley", Kw::PicScaleY}, {"wbmbitspixel", Kw::WbmBitsPixel},
    {"wbmplanes", Kw::WbmPlanes}, {"wbmwidthbytes", Kw::WbmWidthBytes},
    // bullets and numbers
    {"listtext", Kw::ListText}, {"pntext", Kw::ListText},
    {"listtable", Kw::ListTable}, {"list", Kw::List}, {"listid", Kw::ListId},
    {"listlevel", Kw::ListLevel}, {"levelnfc", Kw::LevelNfc}, {"levelnfcn", Kw::LevelNfc},
    {"levelstartat", Kw::LevelStartAt}, {"levelfollow", Kw::LevelFollow},
    {"levellegal", Kw::LevelLegal}, {"leveltext", Kw::LevelText},
    {"listoverridetable", Kw::ListOverrideTable}, {"listoverride", Kw::ListOverride},
    {"lfolevel", Kw::LfoLevel}, {"listoverridestartat", Kw::ListOverrideStartAt},
    {"ls", Kw::Ls}, {"ilvl", Kw::Ilvl},
    {"pn", Kw::Pn}, {"pnlvlblt", Kw::PnLevelBullet}, {"pnlvlbody", Kw::PnLevelBody},
    {"pnlvlcont", Kw::PnLevelCont}, {"pnlvl", Kw::PnLevelBody}, {"pndec", Kw::PnFormat},
    {"pnucrm", Kw::PnFormat}, {"pnlcrm", Kw::PnFormat}, {"pnucltr", Kw::PnFormat},
    {"pnlcltr", Kw::PnFormat}, {"pnstart", Kw::PnStart}, {"pnf", Kw::PnFont},
    {"pntxtb", Kw::PnTextBefore}, {"pntxta", Kw::PnTextAfter},
};
// clang-format on

constexpr size_t kCount = sizeof kEntries / sizeof kEntries[0];

constexpr std::array<Entry, kCount> sortedEntries()
{
    std::array<Entry, kCount> sorted {};
    for (size_t i = 0; i < kCount; ++i)
        sorted[i] = kEntries[i];
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return sorted;
}

constexpr std::array<Entry, kCount> kSorted = sortedEntries();

// A name listed twice would be looked up as either entry.
constexpr bool namesAreUnique()
{
    for (size_t i = 1; i < kCount; ++i) {
        if (kSorted[i - 1].name == kSorted[i].name)
            return false;
    }
    return true;
}
static_assert(namesAreUnique());

} // namespace

Kw lookupKeyword(std::string_view name)
{
    const auto it = std::lower_bound(kSorted.begin(), kSorted.end(), name,
                                     [](const Entry &e, std::string_view n) { return e.name < n; });
    return it != kSorted.end() && it->name == name ? it->kw : Kw::Unknown;
}

} // namespace zuva::rtf
