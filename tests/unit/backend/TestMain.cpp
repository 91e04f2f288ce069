#include <stdlib.h>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // No display and no sound card are needed unless the caller asks for real drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
