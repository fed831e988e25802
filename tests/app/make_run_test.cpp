// `make run`, the operator's way to start the editor, starts an optimized build of its own: the Debug
// build the tests use opens the default template and switches views several times slower.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The commands `make run` would run in the source tree, without running any of them.
std::string MakeRunCommands()
{
    const char* data = getenv("QUILLMERE_TEST_DATA"); // SOURCE/tests/data
    if (data == nullptr)
        return std::string();
    std::string source = std::string(data) + "/../..";
    std::string command = "make -n -s -C '" + source + "' run 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::string();
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

} // namespace

TEST(MakeRunTest, StartsAnOptimizedBuildOfItsOwn)
{
    std::string commands = MakeRunCommands();
    ASSERT_NE(std::string::npos, commands.find("quillmere")) << commands;
    EXPECT_NE(std::string::npos, commands.find("cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release")) << commands;
    EXPECT_NE(std::string::npos, commands.find("/build-release/app/quillmere")) << commands;
    EXPECT_EQ(std::string::npos, commands.find("CMAKE_BUILD_TYPE=Debug")) << commands;
    EXPECT_EQ(std::string::npos, commands.find("/build/app/quillmere")) << commands;
}

// Without a desktop there is no session bus for dconf, and GTK would warn on every setting it reads:
// the virtual display's editor keeps its settings in memory.
TEST(MakeRunTest, TheVirtualDisplaysEditorKeepsGtkSettingsInMemory)
{
    std::string commands = MakeRunCommands();
    size_t xvfb = commands.find("xvfb-run -a");
    ASSERT_NE(std::string::npos, xvfb) << commands;
    size_t start = commands.rfind("&&", xvfb);
    ASSERT_NE(std::string::npos, start) << commands;
    EXPECT_EQ(" GSETTINGS_BACKEND=memory ", commands.substr(start + 2, xvfb - start - 2)) << commands;
}
