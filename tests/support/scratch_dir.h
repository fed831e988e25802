// Scratch directories for tests that touch files: each test runs in a fresh directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <string>

// A fresh directory under $TMPDIR (or /tmp), `depth` levels below a fresh top directory
// (depth 0: the top itself). The process changes into it; the destructor changes back and
// removes the whole tree.
class ScratchDir {
public:
    explicit ScratchDir(int depth = 0);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; } // the working directory while it lives
    const std::string& top() const { return m_top; }   // the top of the removed tree
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_top;
    std::string m_path;
    std::string m_oldCwd;
};

// Fixture: every test of a ScratchDirTest runs with a fresh scratch directory as working directory.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual int ScratchDepth() const { return 0; }
    ScratchDir* scratch = nullptr;
};

// Small helpers for fixtures: whole-file text read and write through stdio, independent of core/.
std::string ReadWholeFile(const std::string& path, bool* ok = nullptr);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
