/*
 * Creates a temporary tree, moves the process into it, and on destruction changes back and deletes
 * the tree after opening its permissions. The fixture gives each test one tree, and two stdio
 * helpers read and write whole files.
 */
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

static int MakeWritable(const char* path, const struct stat*, int type, struct FTW*)
{
    // A link is left alone: chmod would change the file it points to, which may live outside the tree.
    if (type == FTW_SL || type == FTW_SLN)
        return 0;
    // Directories get 0700 so they can be listed and emptied; files get 0600.
    chmod(path, type == FTW_D ? 0700 : 0600);
    return 0;
}

static int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

ScratchDir::ScratchDir(int depth)
{
    char cwd[PATH_MAX];
    // When getcwd fails, m_oldCwd stays empty and the destructor does not change back.
    if (getcwd(cwd, sizeof cwd) != nullptr)
        m_oldCwd = cwd;
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillmere-test-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable buffer.
    char* made = mkdtemp(&templ[0]);
    if (made == nullptr) {
        ADD_FAILURE() << "cannot make a scratch directory";
        return;
    }
    m_top = made;
    m_path = m_top;
    for (int i = 0; i < depth; i++) {
        // Depth 2 gives top/d1/d2.
        m_path += "/d" + std::to_string(i + 1);
        if (mkdir(m_path.c_str(), 0700) != 0)
            ADD_FAILURE() << "cannot make " << m_path;
    }
    if (chdir(m_path.c_str()) != 0)
        ADD_FAILURE() << "cannot enter " << m_path;
}

ScratchDir::~ScratchDir()
{
    if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0)
        ADD_FAILURE() << "cannot go back to " << m_oldCwd;
    if (!m_top.empty()) {
        // Make everything writable first, so read-only test files and directories can go too.
        chmod(m_top.c_str(), 0700);
        nftw(m_top.c_str(), MakeWritable, 16, FTW_PHYS);
        // FTW_DEPTH visits entries before their directory, so each directory is empty when it is
        // removed; FTW_PHYS removes links instead of following them.
        nftw(m_top.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

void ScratchDirTest::SetUp()
{
    scratch = new ScratchDir(ScratchDepth());
}

void ScratchDirTest::TearDown()
{
    delete scratch;
    scratch = nullptr;
}

std::string ReadWholeFile(const std::string& path, bool* ok)
{
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (ok != nullptr)
        *ok = f != nullptr;
    if (f == nullptr)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered data, so its result counts too.
    return fclose(f) == 0 && ok;
}
