#pragma once
// The names a backup stores its files under: relative to the deepest folder that holds every
// selected folder, so that a selection from one parent unpacks into its own folders and folders
// of one name from different parents stay apart.
#include <string>
#include <vector>

#include "FileList.h"

namespace fernstow {

// Where the stored names of the files below `folders` begin in their paths.
std::size_t NameStart(const std::vector<std::string>& folders);
// The stored name of the file at `path`. Where no folder holds the whole selection (folders on
// two drives), the name runs from the root on, the drive letter or the server as its first folder.
std::string EntryName(const std::string& path, std::size_t nameStart);
// Whether the stored names of every file of `files` and of `folders` fit the ANSI code page: an
// archive stores all its names in one encoding, so that a folder and its files come back as one.
bool NamesFitAnsi(const FileList& files, const std::vector<FileList::Folder>& folders, std::size_t nameStart);

}  // namespace fernstow
