// Replacing a file safely: the new contents go to a hidden temporary file
// beside the target, which takes the target's place only once all of it is
// written and on disk, so a failure at any point leaves the old file as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// Creates the temporary file beside the target (a host path); its descriptor,
// or -1 when it cannot be made. tempPath receives its name. Until it takes the
// target's place or is discarded, a signal that ends the program removes it.
int CreateTempBeside(const std::string& target, std::string& tempPath);

// Writes the bytes at the offset, as many as the file takes; how many it took
// (all of them, unless the write failed). A file size limit gives a failed
// write, not the end of the program: SIGXFSZ is ignored while it runs.
std::size_t WriteAt(int fd, std::string_view bytes, std::uint64_t offset);

// True when the target is a file in a folder with the sticky bit (as /tmp)
// that belongs neither to this user nor its folder: a temporary file can be
// made beside it but cannot take its place, so it can only be written where
// it is.
bool StickyFolderKeepsFile(const std::string& target);

// Closes the temporary file (unless fd is -1) and removes it.
void DiscardTemp(int fd, const std::string& tempPath);

// Flushes the temporary file, closes it and renames it over the target (then
// flushes the folder, so the rename survives a power cut). When written is
// false, or any step fails, the temporary file is removed instead. True when
// the target now holds the new contents.
bool ReplaceWithTemp(int fd, const std::string& tempPath, const std::string& target, bool written);

// Copies what is left to read from one descriptor to the other; false when a
// read or a write fails.
bool CopyBytes(int from, int to);
// Copies the source file (a host path) to a new file of that path, made with
// the mode given and flushed to disk; false (errno says why, and nothing of the
// name is left) when it cannot be.
bool CopyAsNewFile(const std::string& source, const std::string& target, unsigned mode);

// A folder of this user alone beside the target (a host path), of the same
// hidden shape as the temporary file, in which the target's new contents are
// made by another program; its path, or empty when it cannot be made. Until
// it is removed, a signal that ends the program removes it with what it holds.
std::string CreatePrivateFolderBeside(const std::string& target);
// Removes the private folder with what it holds.
void RemovePrivateFolder(const std::string& path);
// Renames a file made in the private folder over the target, then flushes the
// target's folder; false (nothing changed) when the rename fails.
bool MoveIntoPlace(const std::string& made, const std::string& target);

}  // namespace tv
