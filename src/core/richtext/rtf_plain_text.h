#pragma once
// The plain text of a lesson's RTF string, as the rich-text box shows it.

#include <QString>

namespace lirra {

// The paragraphs' texts joined by CR LF (no CR LF after the last paragraph); a tab is '\t', a line
// break inside a paragraph '\v', a picture or an embedded object the character U+FFFC. Text that is
// not RTF is returned with its line breaks made CR LF.
QString plainTextOfRtf(const QString &rtf);

} // namespace lirra
