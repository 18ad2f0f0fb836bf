/*
 * Checks locale-aware number reading and writing against the default QLocale. ReadLocaleNumber
 * accepts the default locale's form or a plain point. ReadUserNumber accepts only the default
 * locale's form. LocaleNumberText writes in the default locale without grouping. Each case sets
 * the default through InLocale, which puts the previous default back when it goes out of scope, so
 * cases that switch locales run one after another without changing the locale later tests see.
 */
#include "platform/LocaleNumbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cfloat>

namespace scrivala {
namespace {

// Sets the locale the windows take numbers in, for one test.
class InLocale {
public:
    // before_ is constructed before the body runs, so it holds the default locale that was in
    // force before setDefault replaces it.
    explicit InLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~InLocale() { QLocale::setDefault(before_); }
    // Copying is deleted so that exactly one destructor puts the saved locale back.
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

private:
    QLocale before_;
};

TEST(LocaleNumbers, ReadInTheUsersLocaleOrWithAPoint)
{
    // Under German, ReadLocaleNumber accepts both "2,5" and the point form "0.25". It refuses
    // overflow ("1e999") and "nan" with an empty optional, unlike ReadUserNumber below, which
    // clamps an overflow to ±DBL_MAX.
    const InLocale german(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2,5", 2.5},
        {"0.25", 0.25},
        {" 3 ", 3.0},
        {"-1,5", -1.5},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLocaleNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(LocaleNumbers, ReadInTheUsersLocaleAlone)
{
    // In the Egyptian Arabic locale this very long text is expected to read as 0.0, as the
    // underflowing German "1,5e-999" does, instead of failing.
    const QString arabicTiny = QString(QChar(0x0660)) + QChar(0x066B) + QString(400, QChar(0x0660)) + QChar(0x0661);
    const struct {
        QLocale locale;
        QString text;
        std::optional<double> value;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "2,5", 2.5},
        {QLocale(QLocale::German, QLocale::Germany), "1.500", 1500.0},
        {QLocale(QLocale::German, QLocale::Germany), "0.25", std::nullopt},
        {QLocale(QLocale::German, QLocale::Germany), "1,5e999", DBL_MAX},
        {QLocale(QLocale::German, QLocale::Germany), "-1,5e999", -DBL_MAX},
        {QLocale(QLocale::German, QLocale::Germany), "1,5e-999", 0.0},
        {QLocale(QLocale::German, QLocale::Germany), "1.5e-999", std::nullopt},
        {QLocale(QLocale::German, QLocale::Germany), "inf", std::nullopt},
        {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::French).toString(1500.5), 1500.5},
        {QLocale(QLocale::English, QLocale::UnitedStates), "0.25", 0.25},
        {QLocale(QLocale::English, QLocale::UnitedStates), "0,25", std::nullopt},
        {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Arabic, QLocale::Egypt).toString(1.5), 1.5},
        {QLocale(QLocale::Arabic, QLocale::Egypt), arabicTiny, 0.0},
    };
    for (const auto& c : cases) {
        // Each iteration makes its own InLocale, so every case restores the locale before the next
        // one sets its own.
        const InLocale in(c.locale);
        EXPECT_EQ(ReadUserNumber(c.text), c.value) << c.text.toStdString() << " in " << c.locale.name().toStdString();
    }
}

TEST(LocaleNumbers, WrittenWithTheLocalesSeparatorAndNoGrouping)
{
    const struct {
        QLocale locale;
        double value;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), 0.25, "0,25"},
        {QLocale(QLocale::German, QLocale::Germany), 12345, "12345"},
        {QLocale(QLocale::German, QLocale::Germany), -2.5, "-2,5"},
        {QLocale::c(), 0.1, "0.1"},
        {QLocale::c(), 1e20, "1E+20"},
    };
    for (const auto& c : cases) {
        const InLocale in(c.locale);
        EXPECT_EQ(LocaleNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
        // The text is read back in the same locale and must give the exact double, e.g. 0.25 →
        // "0,25" → 0.25 in German, or 1e20 → "1E+20" → 1e20 in the C locale.
        EXPECT_EQ(ReadLocaleNumber(LocaleNumberText(c.value)), c.value);
    }
}

} // namespace
} // namespace scrivala
