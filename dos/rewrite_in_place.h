// Rewriting a file in place, for a file this user may write in a folder that
// takes no new file (so no temporary file can be put beside it and renamed
// over it). The old contents are first kept in a copy of the user's own, in
// the state folder ($XDG_STATE_HOME/tanveron, else ~/.local/state/tanveron),
// with the new contents after them, on disk before the file is touched; then
// the new contents are written over the file, which is cut to their length
// and flushed, and only then is the copy removed. A run killed meanwhile
// leaves the copy behind, and the next run's FinishInterruptedRewrites puts
// the old contents back: the file holds the old contents or the new, never a
// mixture. The file stays the same file (its
// owner, permissions and every hard link to it keep it).
#pragma once
#include <string>
#include <string_view>

namespace tv {

// The most a file rewritten in place may hold before it is rewritten: its old
// contents must all fit in the copy kept meanwhile.
constexpr std::size_t kRewriteInPlaceMax = 16 * 1024 * 1024;

// Writes the contents over the existing regular file at the host path, as
// above. True when the file now holds them; false leaves it as it was (or, if
// even putting the old contents back failed, the copy for the next reading).
bool RewriteInPlace(const std::string& hostPath, std::string_view contents);

// For every file of the current folder (an entry, or the file a link of it
// points to) whose rewrite in place was cut off (its copy is still there):
// puts the old contents back, unless the rewrite had finished or the file has
// been changed since; then drops the copy. A copy for a file that is not in
// this folder is left for a run there, which may be writing it now.
void FinishInterruptedRewrites();

}  // namespace tv
