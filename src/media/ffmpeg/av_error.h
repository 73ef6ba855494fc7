#pragma once
// The FFmpeg libraries' own text for one of their negative result codes.

#include <QString>

namespace lirra::media {

QString avErrorText(int code);

} // namespace lirra::media
