/*
 * Runs the tests without Qt, in a child under the test warden, with source and build folders
 * defaulted.
 */
#include "tests/support/TestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    scrivala::test::RunTestsUnderWarden();
    setenv("SCRIVALA_SOURCE_DIR", SCRIVALA_SOURCE_DIR_DEFAULT, 0);
    setenv("SCRIVALA_BIN_DIR", SCRIVALA_BIN_DIR_DEFAULT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
