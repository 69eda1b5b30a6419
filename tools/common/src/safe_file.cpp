#include "common/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tool {
namespace {

// Permissions of a new output file before the umask: read and write for all.
constexpr mode_t kNewFileMode = 0666;

std::string Reason(int error) { return std::strerror(error); }

// The umask of the process, read without changing it for good.
mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool WriteAll(int descriptor, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t count = write(descriptor, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The checks of a target that every write makes: a name, and no link or
// file other than a regular one under it. `target` and `exists` tell what
// the name holds now.
bool CheckTarget(const std::string& path, struct stat& target, bool& exists, std::string& problem) {
    if (path.empty()) {
        problem = "the file name is empty";
        return false;
    }
    exists = lstat(path.c_str(), &target) == 0;
    if (!exists && errno != ENOENT) {
        problem = "cannot write " + path + " (" + Reason(errno) + ")";
        return false;
    }
    if (exists && S_ISLNK(target.st_mode)) {
        problem = "will not write " + path + ": it is a symbolic link";
        return false;
    }
    if (exists && !S_ISREG(target.st_mode)) {
        problem = "will not write " + path + ": it is not a regular file";
        return false;
    }
    return true;
}

// The folder that a file of that name goes in.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool CheckOutputTarget(const std::string& path, const std::vector<std::string>& inputs, std::string& problem) {
    struct stat target {};
    bool exists = false;
    if (!CheckTarget(path, target, exists, problem)) return false;
    for (const std::string& input : inputs) {
        struct stat read {};
        if (exists && stat(input.c_str(), &read) == 0 && read.st_dev == target.st_dev &&
            read.st_ino == target.st_ino) {
            problem = "will not write " + path + ": it is the case file " + input;
            return false;
        }
    }
    // The temporary file is made in the target's folder.
    if (access(FolderOf(path).c_str(), W_OK | X_OK) != 0) {
        problem = "cannot write " + path + " (" + Reason(errno) + ")";
        return false;
    }
    return true;
}

bool WriteFileSafely(const std::string& path, const std::string& contents, std::string& problem) {
    struct stat target {};
    bool exists = false;
    if (!CheckTarget(path, target, exists, problem)) return false;

    // mkstemp makes the file new and private (0600); it gets its final
    // permissions before it takes the target's name.
    std::vector<char> temporary(path.begin(), path.end());
    const char kSuffix[] = ".tmp-XXXXXX";
    temporary.insert(temporary.end(), kSuffix, kSuffix + sizeof kSuffix);  // with the terminating NUL
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        problem = "cannot write " + path + " (" + Reason(errno) + ")";
        return false;
    }
    const mode_t mode = exists ? (target.st_mode & 07777) : (kNewFileMode & ~CurrentUmask());
    bool ok = fchmod(descriptor, mode) == 0 && WriteAll(descriptor, contents) && fsync(descriptor) == 0;
    int error = ok ? 0 : errno;
    if (close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // rename replaces whatever entry has the target's name, a link included,
    // and never writes through it.
    if (ok && std::rename(temporary.data(), path.c_str()) == 0) return true;
    if (ok) error = errno;
    problem = "cannot write " + path + " (" + Reason(error) + ")";
    std::remove(temporary.data());
    return false;
}

}  // namespace tool
