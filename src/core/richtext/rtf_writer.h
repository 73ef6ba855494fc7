#pragma once
// Writes a RichDocument as RTF in the form the lesson texts are stored in:
//
//   {\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}...}CR LF
//   {\colortbl ;\red255\green0\blue0;...}CR LF
//   \viewkind4\uc1\pard\cf1\f0\fs18 ...CR LF
//   \par ...}CR LF
//
// The output is 7-bit: characters of code page 936 are \'hh escapes of their code-page-936 bytes,
// other characters \uN? (one per UTF-16 code unit). A font that carries non-ASCII text is declared
// \fcharset134 so that other readers decode the escapes in code page 936. Paragraphs are
// separated by CR LF "\par "; a document of n paragraphs has n - 1 \par words, so reading the
// output gives the same paragraphs back. Objects read from RTF are written back as they were read.

#include "core/richtext/rich_document.h"

namespace lirra {

QString writeRtf(const RichDocument &document);

} // namespace lirra
