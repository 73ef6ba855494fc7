#pragma once
// Which of Qt's own translations (the texts of file dialogs, the print dialog and message-box
// buttons) the program loads. The program's own texts are Chinese whatever the desktop's language,
// so Qt's are Chinese too unless the desktop asks for another language.

#include <QString>

namespace lirra {

struct LanguageEnvironment {
    QString language;   // $LANGUAGE (a colon-separated priority list)
    QString lcAll;      // $LC_ALL
    QString lcMessages; // $LC_MESSAGES
    QString lang;       // $LANG
};

// The locale suffix of Qt's catalogue to load ("zh_CN" for qtbase_zh_CN.qm, "zh_TW" for
// qtbase_zh_TW.qm), or an empty string to keep Qt's English. The language of messages is the
// first of LANGUAGE's first entry, LC_ALL, LC_MESSAGES and LANG that is set and is not the plain
// "C"/"POSIX" locale (as gettext reads them). No such language (unset, or C): Chinese. Chinese of
// Taiwan, Hong Kong or Macao, or a Traditional script: zh_TW; any other Chinese: zh_CN; any other
// language: none.
QString qtTranslationLocale(const LanguageEnvironment &environment);

} // namespace lirra
