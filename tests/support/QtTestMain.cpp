/*
 * Runs Qt widget tests under the test warden, with a QApplication and a throwaway home whose
 * configuration, data and cache folders keep the tests' settings apart from the user's.
 */
#include "tests/support/TestProcess.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    scrivala::test::RunTestsUnderWarden();
    // A last argument of zero keeps a value the environment already sets.
    setenv("SCRIVALA_SOURCE_DIR", SCRIVALA_SOURCE_DIR_DEFAULT, 0);
    setenv("SCRIVALA_BIN_DIR", SCRIVALA_BIN_DIR_DEFAULT, 0);
    // Widget tests run headless and must never touch the user's own settings.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    setenv("HOME", root.constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
