// Replacing a file safely: the new contents go to a hidden temporary file
// beside the target, which takes the target's place only once all of it is
// written and on disk, so a failure at any point leaves the old file as it was.
#pragma once
#include <string>

namespace tv {

// Creates the temporary file beside the target (a host path); its descriptor,
// or -1 when it cannot be made. tempPath receives its name. Until it takes the
// target's place or is discarded, a signal that ends the program removes it.
int CreateTempBeside(const std::string& target, std::string& tempPath);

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

}  // namespace tv
