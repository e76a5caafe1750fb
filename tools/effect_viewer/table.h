// The effect viewer's records of frames: a frame held against a committed image within a
// tolerance, and the effect table (a line per wave, shake and frame of every effect id, a frame
// as a 16 x 12 grid of its average colours) held against a committed table.
#pragma once

#include <filesystem>
#include <string>

namespace viewer {

// Whether two frames agree: at most `percent` of the pixels differ by more than `channel` in a
// colour channel.
bool FramesMatch(const std::filesystem::path& a, const std::filesystem::path& b, double percent,
                 int channel);
// The tolerance written in DIR/tolerance.txt ("<percent of pixels> <channel difference>", by
// default "1 6").
void ReadTolerance(const std::filesystem::path& dir, double* percent, int* channel);
// The render target's frame as a 16 x 12 grid of its average colours, in hex (RRGGBB a cell, row
// by row); "-" when it cannot be read.
std::string Thumbnail(int width, int height);
// Whether the table made agrees with the committed one at `committedPath` (frames within 8 in
// every channel of every cell, the rest exactly); every effect id whose record differs is named
// on stderr with its first differing line.
bool TablesMatch(const std::string& made, const std::string& committedPath);

}  // namespace viewer
