/*
 * Converts a record's raw UTF-16LE texts to and from QString. Reading a never-set text gives an
 * empty string, while either setter always leaves the text set, even when the text is empty.
 */
#include "core/learner/course_record.h"

#include "core/common/code_page.h"

namespace lirra {

QString CourseRecord::labelText() const
{
    return label ? fromUtf16Le(*label) : QString();
}

QString CourseRecord::bodyText() const
{
    return body ? fromUtf16Le(*body) : QString();
}

void CourseRecord::setLabelText(const QString &text)
{
    label = toUtf16Le(text);
}

void CourseRecord::setBodyText(const QString &text)
{
    body = toUtf16Le(text);
}

} // namespace lirra
