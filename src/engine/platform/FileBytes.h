#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

// Whole files in and out, for the game's own stores: a read never hangs on a FIFO nor swallows a file
// larger than asked; a write reaches the disk before it counts as done.
namespace engine::files {

// What went wrong, with the path and the system's reason.
std::string SysError(const std::string& what, const std::filesystem::path& path);

enum class ReadStatus { Ok, Missing, Failed };
// A regular file of at most maxSize bytes.
ReadStatus ReadWhole(const std::filesystem::path& path, std::string& out, std::string& error, size_t maxSize);

// Why a file operation failed, with errno kept before clean-up calls can change it.
struct Failure {
    std::string error;
    int code = 0;
    void Set(const std::string& what, const std::filesystem::path& path);
};

// Writes and fsyncs a whole file; on failure removes what was written.
bool WriteDurable(const std::filesystem::path& path, const std::string& bytes, Failure& failure);

// Flushes a folder so that the renames in it survive a power cut.
void FlushFolder(std::filesystem::path folder);

}  // namespace engine::files
