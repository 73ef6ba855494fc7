/*
 * Checks qtTranslationLocale, which picks the translation to load from LANGUAGE, LC_ALL,
 * LC_MESSAGES and LANG. In the rows, LC_ALL beats LC_MESSAGES, which beats LANG, and LANGUAGE
 * comes before all of them except under a C locale. An unset, C or POSIX locale gives zh_CN.
 * Mainland and Singapore Chinese give zh_CN, while Taiwan, Hong Kong and the Traditional script
 * give zh_TW. Any other language gives an empty string.
 */
#include "core/desktop/qt_translation_choice.h"

#include <QTest>

using namespace lirra;

class QtTranslationChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void locale_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set") << "" << "" << "" << "" << "zh_CN";
        QTest::newRow("C locale") << "" << "" << "" << "C.UTF-8" << "zh_CN";
        QTest::newRow("POSIX") << "" << "POSIX" << "" << "" << "zh_CN";
        QTest::newRow("Chinese desktop") << "" << "" << "" << "zh_CN.UTF-8" << "zh_CN";
        QTest::newRow("Singapore") << "" << "" << "" << "zh_SG.UTF-8" << "zh_CN";
        QTest::newRow("Taiwan") << "" << "" << "" << "zh_TW.UTF-8" << "zh_TW";
        QTest::newRow("Hong Kong") << "" << "" << "" << "zh_HK.UTF-8" << "zh_TW";
        QTest::newRow("English desktop") << "" << "" << "" << "en_US.UTF-8" << "";
        QTest::newRow("German desktop") << "" << "" << "" << "de_DE.UTF-8" << "";
        QTest::newRow("LC_ALL over LANG") << "" << "en_GB.UTF-8" << "" << "zh_CN.UTF-8" << "";
        QTest::newRow("LC_MESSAGES over LANG") << "" << "" << "zh_CN.UTF-8" << "en_US.UTF-8" << "zh_CN";
        QTest::newRow("LANGUAGE first") << "zh_CN:en" << "" << "" << "en_US.UTF-8" << "zh_CN";
        QTest::newRow("LANGUAGE English") << "en_US:zh_CN" << "" << "" << "zh_CN.UTF-8" << "";
        QTest::newRow("LANGUAGE ignored in the C locale") << "en" << "" << "" << "C.UTF-8" << "zh_CN";
        // A bare zh with no region counts as Chinese and gives zh_CN.
        QTest::newRow("bare zh") << "" << "" << "" << "zh" << "zh_CN";
        QTest::newRow("Traditional script") << "zh_Hant" << "" << "" << "zh_CN.UTF-8" << "zh_TW";
        // The language code is matched as a whole, so zza is not taken for Chinese.
        QTest::newRow("a language starting with zh-like letters is not Chinese") << "" << "" << "" << "zza_TR" << "";
    }
    void locale()
    {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        QCOMPARE(qtTranslationLocale({language, lcAll, lcMessages, lang}), expected);
    }
};

QTEST_GUILESS_MAIN(QtTranslationChoiceTest)
#include "qt_translation_choice_test.moc"
