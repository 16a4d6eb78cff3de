// GoogleTest over a real QApplication. Listing the tests needs no display,
// so the build-time discovery runs without one.
#include "Arithmetic.h"
#include "ErrorBox.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    ResetArithmeticMode();
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle());
    return RUN_ALL_TESTS();
}
