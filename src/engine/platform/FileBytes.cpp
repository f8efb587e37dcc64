/*
 * Reads whole files under a size limit and writes files that are flushed to disk before success is
 * reported. Failures come back as text built from errno, with the code itself kept for writes.
 * FlushFolder is a separate step for the directory entry, which syncing a file does not
 * necessarily cover.
 */
#include "engine/platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::files {

// Call this right after the failing system call, before anything else can change errno.
std::string SysError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

ReadStatus ReadWhole(const std::filesystem::path& path, std::string& out, std::string& error, size_t maxSize) {
    // Non-blocking so that a FIFO planted at the path cannot hang the start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is an ordinary outcome with its own status, and `error` stays untouched.
        if (errno == ENOENT) return ReadStatus::Missing;
        error = SysError("cannot open", path);
        return ReadStatus::Failed;
    }
    struct stat st {};
    // Checked on the open descriptor rather than the path, so the file examined is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxSize) {
        error = path.string() + " is not a regular file of a sensible size";
        ::close(fd);
        return ReadStatus::Failed;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SysError("cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // The file may grow after fstat, so the limit is enforced again on the bytes actually
        // read. On this failure `out` keeps what was read so far.
        if (out.size() > maxSize) {
            error = path.string() + " is too large";
            ::close(fd);
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

void Failure::Set(const std::string& what, const std::filesystem::path& path) {
    // Saved first, since building the message could overwrite errno.
    code = errno;
    error = SysError(what, path);
}

// Opening truncates any existing file at once, and a later failure removes it, so the previous
// content does not survive a failed write.
bool WriteDurable(const std::filesystem::path& path, const std::string& bytes, Failure& failure) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure.Set("cannot create", path);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero-byte write sets no errno, so one is supplied to keep the message and code
            // meaningful.
            if (n == 0) errno = ENOSPC;
            failure.Set("cannot write", path);
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        // A write may accept only part of the data; the loop resumes from the first unwritten
        // byte.
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        failure.Set("cannot flush", path);
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // Some file systems report a delayed write error only on close, so its result counts too.
    if (::close(fd) != 0) {
        failure.Set("cannot close", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

void FlushFolder(std::filesystem::path folder) {
    // A bare file name has an empty parent path, which means the current directory.
    if (folder.empty()) folder = ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure is only logged, so callers cannot tell that the flush did not happen.
    if (dir < 0 || ::fsync(dir) != 0) Log::Warn(SysError("cannot flush folder", folder));
    if (dir >= 0) ::close(dir);
}

}  // namespace engine::files
