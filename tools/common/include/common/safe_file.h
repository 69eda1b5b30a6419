// Writing an output file of the tool (the cooler sketch, a plot) so that it
// cannot be used to overwrite another file, block, or leave half a file.
#pragma once

#include <string>
#include <vector>

namespace tool {

// Writes `contents` to `path`: into a new temporary file beside it, which is
// then renamed over the target, so the target holds either its old contents
// or all of the new ones. Refuses, with the problem, an empty name, a target
// that is a symbolic link (the link is never followed, so the file it names
// is never replaced) and a target that exists but is not a regular file (a
// FIFO, a device, a folder). A new file gets the permissions of the process's
// umask; a replaced one keeps its own.
bool WriteFileSafely(const std::string& path, const std::string& contents, std::string& problem);

// Checks, before anything is sized, that `path` can take an output file
// (WriteFileSafely's refusals) and is none of `inputs`, the case files of the
// run, compared as device and inode so that no other name of a case file
// passes; and that its folder can take the temporary file.
bool CheckOutputTarget(const std::string& path, const std::vector<std::string>& inputs, std::string& problem);

}  // namespace tool
