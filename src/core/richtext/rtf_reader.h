#pragma once
// Reads an RTF string into a RichDocument.
//
// Understood: groups, control words with parameters, \ansicpg and the other document code pages,
// the font table with \fcharset and \cpg (text in \'hh escapes is decoded in the code page of the
// current font, so two escapes make one code-page-936 character), \uN with \ucN skipping, the
// colour table, character formatting (\b \i \ul \ulnone \strike \cf \fs \f \plain), paragraphs
// (\pard \par \line \tab \ql \qc \qr \qj), pictures (\pict with PNG, JPEG, device-independent
// bitmap, Windows and enhanced metafile data, hex or \binN), embedded objects (\object, kept
// whole), field results and the usual special characters. Table cells become tabs and rows
// paragraphs. Other destinations (style sheet, information, headers, footnotes, list text,
// "{\*\...}" groups) and unknown control words are skipped: indents, spacing, lists, styles,
// highlight and background colours, super- and subscript are not kept.
//
// It never fails: malformed input gives the best document it can, in time and memory linear in the
// input. Groups nested deeper than RtfMaxGroupDepth are skipped. Text that does not start with
// "{\rtf" is taken as plain text, one paragraph per line.

#include "core/richtext/rich_document.h"

#include <QStringView>

namespace lirra {

constexpr int RtfMaxGroupDepth = 4096;

RichDocument readRtf(QStringView rtf);

} // namespace lirra
