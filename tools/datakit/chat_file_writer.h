// Writer of the scream and joke files ("DC_scream.txt", "BA_frostjoke.txt"): plain text lines
// ended by CR LF, stored through the letter substitution the client undoes for service type 0.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// The file's bytes; `scrambled`: each line passed through the client's substitution first.
std::string ChatFileText(const std::vector<std::string>& lines, bool scrambled);

// The demo's own lines for the two files (line 0 is a title the client never picks).
std::vector<std::string> DemoScreamLines();
std::vector<std::string> DemoJokeLines();

}  // namespace datakit
