/*
 * Tests the descriptor and path file functions: splitting text into lines at CR, LF and their
 * pairs, reading in pieces, writing CR LF lines, seeking and sizing, exact reads, opening,
 * renaming, deleting and closing, copying, and whole-file rewrites. Each test case builds its
 * paths through a TestRoot. Most cases get a descriptor from OpenFile, which writes the content
 * first and then opens the file read-write. The line cases go through readLines, which drives
 * fileGetLine until it reports no line. The last cases check that a rewrite which fails part-way
 * leaves the old file, its mode and no leftover files behind.
 */
#include "filefunc.h"
#include "test_capture.h"
#include "test_root.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// A file with the given content, opened read-write; closed at the end.
class OpenFile {
public:
    // REQUIRE throws out of the test case when the write or the open fails, so an existing object
    // always holds a descriptor of at least zero.
    OpenFile(const std::string& path, const std::string& content)
    {
        REQUIRE(writeTextFile(path, content));
        mFd = openFileReadWrite(path);
        REQUIRE(mFd >= 0);
    }
    // Closes the owned descriptor when the test scope ends, so every case gets a fresh file.
    ~OpenFile() { fileClose(mFd); }
    int fd() const { return mFd; }

private:
    // Stays -1 until the constructor opens the file.
    int mFd = -1;
};

// Calls fileGetLine at most 20 times. endedFalse becomes true only when a call returned false with
// an empty line. A reader that never returns false fills 20 lines and leaves endedFalse false, so
// the test fails instead of hanging.
std::vector<std::string> readLines(int fd, int maxCount, bool& endedFalse)
{
    std::vector<std::string> lines;
    std::string line;
    for (int i = 0; i < 20; ++i) {
        if (!fileGetLine(fd, line, maxCount)) {
            // A false return must also clear the line, or the caller would see stale text.
            endedFalse = line.empty();
            return lines;
        }
        lines.push_back(line);
    }
    endedFalse = false;
    return lines;
}
}  // namespace

TEST_CASE("lines end at CR, LF and their pairs")
{
    TestRoot root;
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    // Each line end consumes one CR, one LF, or one pair of either order. For example, "x\n\ry\n"
    // gives x and y, because LF then CR is one end. "p\r\rq\r" gives p, an empty line and q,
    // because two CRs are two ends. Empty content gives no line, and a last line without an end
    // still comes back.
    const Case cases[] = {
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"x\n\ry\n", {"x", "y"}},
        {"p\r\rq\r", {"p", "", "q"}},
        {"one\rtwo\r\nthree\n\r", {"one", "two", "three"}},
        {"", {}},
        {"\n", {""}},
        {"last line without end", {"last line without end"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        CAPTURE(c.content);
        OpenFile file(root.path("/tmp/lines" + std::to_string(n++)), c.content);
        bool endedFalse = false;
        CHECK(readLines(file.fd(), 1024, endedFalse) == c.lines);
        CHECK(endedFalse);
    }
}

TEST_CASE("long lines come in pieces that fit the buffer")
{
    TestRoot root;
    OpenFile file(root.path("/tmp/long"), "abcdefghijklmnop\nxy\n");
    // Eight bytes hold seven characters plus the terminator. The 16-letter line therefore comes as
    // abcdefg, hijklmn and op, and the LF after op is consumed without producing an empty piece.
    char buffer[8];
    std::vector<std::string> pieces;
    while (fileGetLineChars(file.fd(), buffer, sizeof buffer)) {
        CHECK(std::strlen(buffer) <= 7);
        pieces.push_back(buffer);
        // Stops a reader that never returns false.
        if (pieces.size() > 10)
            break;
    }
    CHECK(pieces == std::vector<std::string>{"abcdefg", "hijklmn", "op", "xy"});

    std::string line = "stale";
    REQUIRE(fileSeek(file.fd(), 0));
    // A maxCount of zero still succeeds. It clears the line and consumes nothing, so the position
    // stays at 0.
    CHECK(fileGetLine(file.fd(), line, 0));
    CHECK(line.empty());
    CHECK(filePosition(file.fd()) == 0);
}

TEST_CASE("a descriptor that cannot be read gives no line, so reading loops end")
{
    TestRoot root;
    const std::string dir = root.path("/tmp/notafile");
    REQUIRE(makeDirs(dir));
    const int directory = openFileRead(dir);
    REQUIRE(directory >= 0);
    // Both a directory descriptor and -1 must fail and blank the output, so a caller's reading
    // loop ends without keeping stale text.
    for (const int fd : {directory, -1}) {
        CAPTURE(fd);
        std::string line = "stale";
        CHECK_FALSE(fileGetLine(fd, line, 1024));
        CHECK(line.empty());
        char buffer[8] = "stale";
        CHECK_FALSE(fileGetLineChars(fd, buffer, sizeof buffer));
        CHECK(buffer[0] == '\0');
    }
    CHECK(fileClose(directory));
}

TEST_CASE("lines are written with CR LF")
{
    TestRoot root;
    const std::string path = root.path("/tmp/written");
    OpenFile file(path, "");
    CHECK(fileWriteLine(file.fd(), std::string("first")));
    // A null text writes only the CR LF, which gives the empty second line.
    CHECK(fileWriteLine(file.fd(), static_cast<const char*>(nullptr)));
    CHECK(fileWriteLine(file.fd(), "third"));
    CHECK(readTextFile(path) == "first\r\n\r\nthird\r\n");

    const std::string single = root.path("/tmp/sub/single.txt");
    // The sub directory does not exist yet and is created. The second, shorter write replaces the
    // whole file, so no tail of the longer text remains.
    REQUIRE(writeLineFile(single, "a much longer first text"));
    CHECK(writeLineFile(single, "short"));
    CHECK(readTextFile(single) == "short\r\n");
    CHECK_FALSE(writeLineFile(root.path("/tmp"), "a directory"));
}

TEST_CASE("seeking, position and size")
{
    TestRoot root;
    OpenFile file(root.path("/tmp/seek"), "0123456789");
    const int fd = file.fd();
    struct Case {
        int32_t offset;
        int64_t position;
    };
    // A negative offset counts from the end: the position is size plus offset plus one. In this
    // 10-byte file, -1 gives 10, -2 gives 9 and -11 gives 0, while -12 would give -1 and fails.
    // Seeking past the end, as with 20, is allowed.
    const Case cases[] = {{0, 0}, {3, 3}, {-1, 10}, {-2, 9}, {-11, 0}, {20, 20}};
    for (const Case& c : cases) {
        CAPTURE(c.offset);
        CHECK(fileSeek(fd, c.offset));
        CHECK(filePosition(fd) == c.position);
    }
    CHECK_FALSE(fileSeek(fd, -12));
    REQUIRE(fileSeek(fd, -2));
    char c = 0;
    // Reading '9' at position 9 moves the position to 10, which is the end.
    CHECK(fileGetChar(fd, &c));
    CHECK(c == '9');
    CHECK(fileAtEnd(fd));
    // Moves from 10 to 6. The fileAtEnd check must not move the position, which the second check
    // of 6 confirms.
    CHECK(fileSeekRelative(fd, -4));
    CHECK(filePosition(fd) == 6);
    CHECK_FALSE(fileAtEnd(fd));
    CHECK(filePosition(fd) == 6);
    CHECK(fileStepBack(fd));
    CHECK(filePosition(fd) == 5);
    CHECK_FALSE(fileSeekRelative(fd, -100));
    REQUIRE(fileSeek(fd, 0));
    // Stepping back from position 0 fails.
    CHECK_FALSE(fileStepBack(fd));

    // The preset of 77 shows the size is really written. A null pointer is also accepted.
    uint32_t size = 77;
    CHECK(fileSize(fd, &size));
    CHECK(size == 10);
    CHECK(fileSize(fd, nullptr));
    CHECK(fileChangeSize(fd, 4));
    CHECK(fileSize(fd, &size));
    CHECK(size == 4);
    // After truncation to 4, -1 seeks to position 4. The written byte grows the file to 5.
    REQUIRE(fileSeek(fd, -1));
    CHECK(fileWriteByte(fd, 'X'));
    CHECK(fileSize(fd, &size));
    CHECK(size == 5);
    CHECK(filePosition(-1) == -1);
    // On a bad descriptor the size is set to 0 even though the call fails.
    size = 77;
    CHECK_FALSE(fileSize(-1, &size));
    CHECK(size == 0);
    CHECK_FALSE(fileSeek(-1, 0));
    CHECK_FALSE(fileWriteByte(-1, 1));
    CHECK_FALSE(fileAtEnd(-1));
}

TEST_CASE("reading exactly, short reads and the end of file")
{
    TestRoot root;
    OpenFile file(root.path("/tmp/read"), "abcdef");
    const int fd = file.fd();
    char buffer[16] = {};
    // A short read returns false, but the six bytes that did arrive are still in the buffer.
    CHECK_FALSE(fileRead(fd, buffer, 10));
    CHECK(std::string(buffer, 6) == "abcdef");
    REQUIRE(fileSeek(fd, 0));
    CHECK(fileRead(fd, buffer, 6));
    CHECK(fileRead(fd, buffer, 0));
    char c = 'z';
    // At the end of the file the output char is set to 0xFF.
    CHECK_FALSE(fileGetChar(fd, &c));
    CHECK(static_cast<unsigned char>(c) == 0xFF);
    CHECK_FALSE(fileGetCharDefault(fd));
    // From position 1, the first call consumes 'b' and the second stores 'c', which leaves the
    // position at 3.
    REQUIRE(fileSeek(fd, 1));
    CHECK(fileGetCharDefault(fd));
    CHECK(fileGetCharDefault(fd, &c));
    CHECK(c == 'c');
    // Writing at position 3 overwrites "de", which gives "abcXYf". The change is read through the
    // path before fileFlush is called.
    CHECK(fileWrite(fd, "XY", 2));
    CHECK(fileWrite(fd, "", 0));
    CHECK(readTextFile(root.path("/tmp/read")) == "abcXYf");
    CHECK(fileFlush(fd));
}

TEST_CASE("opening, deleting and renaming by path")
{
    TestRoot root;
    const std::string base = root.path("/tmp/names");
    REQUIRE(makeDirs(base + "/other"));
    REQUIRE(writeTextFile(base + "/keep", "0123456789"));

    // An existing file is opened without truncation, so "ab" replaces only the first two bytes.
    int fd = fileOpenWrite((base + "/keep").c_str());
    REQUIRE(fd >= 0);
    CHECK(fileWrite(fd, "ab", 2));
    CHECK(fileClose(fd));
    CHECK(readTextFile(base + "/keep") == "ab23456789");
    // The missing parent directory "new" is created.
    fd = fileOpenWriteOnly((base + "/new/file").c_str());
    REQUIRE(fd >= 0);
    CHECK(fileClose(fd));
    fd = fileOpenRead((base + "/keep").c_str());
    REQUIRE(fd >= 0);
    CHECK(fileClose(fd));
    CHECK(fileOpenRead(nullptr) == -1);
    CHECK(fileOpenRead((base + "/missing").c_str()) == -1);
    CHECK(fileOpenWrite(nullptr) == -1);

    // Renaming works across directories and with both the string and pointer overloads. A source
    // that is gone makes the rename fail.
    CHECK(fileRename(base + "/keep", base + "/other/kept"));
    CHECK(readTextFile(base + "/other/kept") == "ab23456789");
    CHECK_FALSE(fileExists(base + "/keep"));
    CHECK(fileRename((base + "/other/kept").c_str(), (base + "/back").c_str()));
    CHECK_FALSE(fileRename(base + "/keep", base + "/x"));
    CHECK_FALSE(fileRename(nullptr, nullptr));

    CHECK(fileDelete(base + "/back"));
    CHECK_FALSE(fileExists(base + "/back"));
    CHECK_FALSE(fileDelete(base + "/back"));
    // An empty directory is deleted. "new" still holds "file", so its deletion fails.
    CHECK(fileDelete((base + "/other").c_str()));
    CHECK_FALSE(isDirectory(base + "/other"));
    CHECK_FALSE(fileDelete(static_cast<const char*>(nullptr)));
    CHECK_FALSE(fileDelete(base + "/new"));
}

TEST_CASE("closing syncs and reports a descriptor that is not open")
{
    TestRoot root;
    const int opened = openFileReadWrite(root.path("/tmp/closed"));
    REQUIRE(opened >= 0);
    // Other threads of the program open files too, and an open takes the
    // lowest free number: a closed low number may be theirs by the next close.
    const int fd = fcntl(opened, F_DUPFD_CLOEXEC, 900);
    REQUIRE(fd >= 900);
    REQUIRE(::close(opened) == 0);
    // After a successful close, F_GETFD fails on the number, and a second close reports false.
    CHECK(fileClose(fd));
    CHECK(fcntl(fd, F_GETFD) == -1);
    CHECK_FALSE(fileClose(fd));

    int channel[2];
    REQUIRE(pipe(channel) == 0);
    CHECK(fileClose(channel[0]));  // a pipe cannot be synced: no failure of the close
    CHECK(fileClose(channel[1]));
}

TEST_CASE("copies never overwrite unless asked")
{
    TestRoot root;
    const std::string base = root.path("/tmp/copy");
    REQUIRE(makeDirs(base));
    // 1500 characters cycling through 23 letters, so a block that is copied twice or shifted would
    // differ from the source.
    std::string big;
    for (int i = 0; i < 1500; ++i)
        big += static_cast<char>('A' + i % 23);

    SUBCASE("content arrives whole at every block boundary")
    {
        // Sizes sit at and around the 512-byte multiples, plus zero. The destinations lie in a
        // "dst" directory that fileCopy must create.
        for (const size_t size : {0u, 1u, 511u, 512u, 513u, 1024u, 1025u, 1500u}) {
            CAPTURE(size);
            const std::string source = base + "/src" + std::to_string(size);
            const std::string destination = base + "/dst/" + std::to_string(size);
            REQUIRE(writeTextFile(source, big.substr(0, size)));
            CHECK(fileCopy(destination, source));
            CHECK(fileExists(destination));
            CHECK(readTextFile(destination) == big.substr(0, size));
        }
    }
    SUBCASE("an existing destination stays as it is")
    {
        REQUIRE(writeTextFile(base + "/src", "new content"));
        REQUIRE(writeTextFile(base + "/dst", "old"));
        // Without the overwrite flag, both overloads refuse and leave both files as they were.
        CHECK_FALSE(fileCopy(base + "/dst", base + "/src"));
        CHECK_FALSE(fileCopy((base + "/dst").c_str(), (base + "/src").c_str()));
        CHECK(readTextFile(base + "/dst") == "old");
        CHECK(readTextFile(base + "/src") == "new content");
    }
    SUBCASE("overwriting leaves exactly the source")
    {
        REQUIRE(writeTextFile(base + "/src", "short"));
        REQUIRE(writeTextFile(base + "/dst", "a much longer old content"));
        REQUIRE(chmod((base + "/dst").c_str(), 0640) == 0);
        // With overwrite, the shorter source leaves no tail. The destination keeps its 0640 mode,
        // and no "dst." side file remains.
        CHECK(fileCopy(base + "/dst", base + "/src", true));
        CHECK(readTextFile(base + "/dst") == "short");
        struct stat info;
        REQUIRE(stat((base + "/dst").c_str(), &info) == 0);
        CHECK((info.st_mode & 0777) == 0640);
        CHECK(globPaths(base + "/dst.*", false).empty());
    }
    SUBCASE("a missing source creates nothing and replaces nothing")
    {
        REQUIRE(writeTextFile(base + "/dst", "old"));
        // A missing source creates no destination, and with overwrite it does not replace an
        // existing one.
        CHECK_FALSE(fileCopy(base + "/fresh", base + "/missing"));
        CHECK_FALSE(fileExists(base + "/fresh"));
        CHECK_FALSE(fileCopy(base + "/dst", base + "/missing", true));
        CHECK(readTextFile(base + "/dst") == "old");
        CHECK_FALSE(fileCopy(base + "/fresh", base));  // a directory is no source
        CHECK_FALSE(fileExists(base + "/fresh"));
    }
}

TEST_CASE("whole files are read and replaced")
{
    TestRoot root;
    const std::string path = root.path("/tmp/whole");
    REQUIRE(writeTextFile(path, "a long old content of the file"));
    // The 3 bytes replace the 30-byte content entirely.
    CHECK(fileWriteAll(path, "new", 3));
    CHECK(readTextFile(path) == "new");
    char buffer[8] = {};
    // Returns the byte count. A buffer smaller than the file, as with 2 here, gives 0, and so does
    // a missing file.
    CHECK(fileReadAll(path, buffer, sizeof buffer) == 3);
    CHECK(std::string(buffer, 3) == "new");
    CHECK(fileReadAll(path, buffer, 2) == 0);
    CHECK(fileReadAll(root.path("/tmp/missing"), buffer, sizeof buffer) == 0);
    CHECK(fileWriteAll(root.path("/tmp/deeper/whole"), "x", 1));
    CHECK(readTextFile(root.path("/tmp/deeper/whole")) == "x");
}

TEST_CASE("a whole-file rewrite on a full medium leaves the old file as it was")
{
    TestRoot root;
    const std::string base = root.path("/tmp/full");
    const std::string path = base + "/target";
    const std::string source = base + "/source";
    const std::string old = "old content\r\nsecond line\r\n";
    // 4096 bytes is far above the 1000-byte limit, so every rewrite fails part-way.
    const std::string large(4096, 'n');
    REQUIRE(makePath(base));
    REQUIRE(writeTextFile(source, large));
    struct Case {
        std::string name;
        std::function<bool()> replace;
        std::string result;
    };
    // writeLineFile appends CR LF, so its expected result is four bytes longer than the others.
    const Case cases[] = {
        {"fileReplace", [&] { return fileReplace(path, large); }, large},
        {"fileWriteAll", [&] { return fileWriteAll(path, large.data(), large.size()); }, large},
        {"writeLineFile", [&] { return writeLineFile(path, large); }, large + "\r\n"},
        {"fileCopy with overwrite", [&] { return fileCopy(path, source, true); }, large},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        REQUIRE(writeTextFile(path, old));
        REQUIRE(chmod(path.c_str(), 0640) == 0);
        // The medium fills up part-way through the new content.
        const int status = runInChild([&] { return limitFileSize(1000) && !c.replace() ? 0 : 1; }, nullptr);
        // The lambda yields 0 only when the limit was set and the rewrite reported failure, so
        // this checks both.
        CHECK(status == 0);
        CHECK(readTextFile(path) == old);
        // The failed rewrite must leave no "target." side file.
        CHECK(globPaths(path + ".*", false).empty());
        // With room again the same rewrite goes through and keeps the file's mode.
        CHECK(c.replace());
        CHECK(readTextFile(path) == c.result);
        struct stat info;
        REQUIRE(stat(path.c_str(), &info) == 0);
        CHECK((info.st_mode & 0777) == 0640);
        CHECK(globPaths(path + ".*", false).empty());
    }
}

TEST_CASE("a whole-file replace creates what is missing and refuses what is no file")
{
    TestRoot root;
    const std::string fresh = root.path("/tmp/new/dir/file.txt");
    // Both missing directories, new and dir, are created.
    CHECK(fileReplace(fresh, std::string("made")));
    CHECK(readTextFile(fresh) == "made");
    // Empty content still leaves an existing, empty file.
    CHECK(fileReplace(fresh, std::string()));
    CHECK(fileExists(fresh));
    CHECK(readTextFile(fresh).empty());
    // A directory is refused as a target, and what it holds stays in place.
    CHECK_FALSE(fileReplace(root.path("/tmp/new"), std::string("over a directory")));
    CHECK(isDirectory(root.path("/tmp/new/dir")));
    const std::string blocker = root.path("/tmp/plain");
    REQUIRE(writeTextFile(blocker, "x"));
    // A regular file in the parent's place makes the replace fail, and that file is left
    // unchanged.
    CHECK_FALSE(fileReplace(blocker + "/below", std::string("no directory")));
    CHECK(readTextFile(blocker) == "x");
}
