// The test program for the Qt parts: GoogleTest with the application object
// on Qt's offscreen platform, so no display is needed and no window appears.
#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    velmora::platform::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
