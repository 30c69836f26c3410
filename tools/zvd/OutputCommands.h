#pragma once

#include <QStringList>
#include <QTextStream>

// Each section's typographic figures in tree order, then their totals: the counts the statistics
// boxes show for the stored title and body.
int zvdStats(const QStringList &args, QTextStream &out);
// A whole document, or one section (--section ID), printed into a PDF file through the reader's
// print path, without a display.
int zvdPdf(const QStringList &args, QTextStream &out);
