#pragma once

#include <QtGlobal>

#include <string_view>

namespace zuva::rtf {

// The control words the reader acts on. Anything else is read past.
enum class Kw : quint8 {
    Unknown,
    SkipDest, // a destination whose content is never shown
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, Upr, Ud,
    FontTbl, ColorTbl, F, FCharset, Cpg, Red, Green, Blue,
    // characters
    Plain, B, I, Ul, UlNone, UlKind, Strike, StrikeD, Fs, Cf, Cb, Highlight, Super, Sub,
    NoSuperSub, V,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Intbl, Itap,
    // breaks, tables and symbols
    Par, Line, Tab, Cell, Row, NestCell, NestRow, Trowd, Cellx, NestTableProps,
    Emdash, Endash, Bullet, Lquote, Rquote, Ldblquote, Rdblquote, Emspace, Enspace, Qmspace,
    Zwj, Zwnj, Ltrmark, Rtlmark, Bin,
    // fields
    Field, FldInst, FldRslt,
    // pictures
    Pict, ShpPict, PngBlip, JpegBlip, DiBitmap, WBitmap, Metafile, PicW, PicH, PicWGoal,
    PicHGoal, PicScaleX, PicScaleY, WbmBitsPixel, WbmPlanes, WbmWidthBytes,
    // bullets and numbers as text
    ListText,
};

Kw lookupKeyword(std::string_view name);

} // namespace zuva::rtf
