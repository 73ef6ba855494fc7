/*
 * Converts a record's stored UTF-16LE bytes to and from QString for its caption and its rich text.
 */
#include "core/repeater/node_record.h"

#include "core/common/code_page.h"

namespace lirra {

QString NodeRecord::captionText() const { return fromUtf16Le(caption); }
void NodeRecord::setCaptionText(const QString &text) { caption = toUtf16Le(text); }
QString NodeRecord::richTextString() const { return fromUtf16Le(richText); }
void NodeRecord::setRichTextString(const QString &rtf) { richText = toUtf16Le(rtf); }

} // namespace lirra
