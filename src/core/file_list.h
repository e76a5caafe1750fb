// Folder helpers of the emblem upload, the emblem cache and the interface skins: listing the
// entries of a folder by pattern and removing a folder tree.
#pragma once

#include <string>
#include <vector>

// Appends to `list` the name of every entry (files and folders, without "." and "..") that a
// search for `folder` followed by `pattern` finds, e.g. the emblem folder and "*.bmp".
void GetFileList(std::vector<std::string>& list, const std::string& folder,
                 const std::string& pattern);

// Deletes the folder `path` (at most 2047 bytes) with everything in it. Failures are silent. A
// symbolic link inside is removed, never followed.
void RemoveFolder(const std::string& path);
