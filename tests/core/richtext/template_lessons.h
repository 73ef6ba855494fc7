#pragma once
// The two RTF strings of the built-in library template: node 0's lesson text and node 1's mark text.

#include "core/repeater/library_codec.h"

namespace lirra::test {

inline QString templateRtf(int node)
{
    LibraryContent content;
    QString error;
    if (!decodeLibrary(libraryTemplate(), &content, &error))
        qFatal("the library template does not decode");
    return content.nodes[node].richTextString();
}

} // namespace lirra::test
