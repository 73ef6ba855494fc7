/*
 * Turns an FFmpeg error code into text through av_strerror and a zeroed buffer.
 */
#include "media/ffmpeg/av_error.h"

extern "C" {
#include <libavutil/error.h>
}

namespace lirra::media {

QString avErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace lirra::media
