#pragma once
// Every English text the user reads: the messages of errors, and the command line's. The Korean
// texts of the menu, the notices and the windows are in Korean.h. A failure of the system adds its
// own reason after ": ".
#include <cstdint>
#include <cstdio>
#include <string>

namespace fernstow::en {

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Files and folders.
inline std::string CannotOpen(const std::string& path) { return "Cannot open file " + Quoted(path); }
inline std::string CannotRead(const std::string& path) { return "Cannot read " + Quoted(path); }
inline std::string CannotWrite(const std::string& path) { return "Cannot write " + Quoted(path); }
inline std::string CannotSeek(const std::string& path) { return "Cannot seek in " + Quoted(path); }
inline std::string CannotResize(const std::string& path) { return "Cannot change the size of " + Quoted(path); }
inline std::string CannotReadAttributes(const std::string& path) { return "Cannot read the attributes of " + Quoted(path); }
inline std::string CannotReadSize(const std::string& path) { return "Cannot read the size of " + Quoted(path); }
inline std::string CannotList(const std::string& folder) { return "Cannot list the folder " + Quoted(folder); }
inline std::string CannotReadLink(const std::string& path) { return "Cannot read the link " + Quoted(path); }
inline std::string CannotReplace(const std::string& path) { return "Cannot replace " + Quoted(path); }
inline std::string CannotMove(const std::string& from, const std::string& to) {
  return "Cannot move " + Quoted(from) + " to " + Quoted(to);
}
inline std::string CannotRename(const std::string& from, const std::string& to) {
  return "Cannot rename " + Quoted(from) + " to " + Quoted(to);
}
inline std::string CannotDelete(const std::string& path) { return "Cannot delete " + Quoted(path); }
inline std::string CannotMakeFolder(const std::string& path) { return "Cannot create the folder " + Quoted(path); }
inline std::string CannotResolve(const std::string& path) { return "Cannot resolve " + Quoted(path); }
inline constexpr char kCannotReadCurrentFolder[] = "Cannot read the current folder";
inline std::string NotARegularFile(const std::string& path) { return Quoted(path) + " is not a regular file"; }
inline std::string NoLongerALink(const std::string& path) { return Quoted(path) + " is no longer a link"; }
// An HRESULT (its top bit set) in hexadecimal, as Windows writes them.
inline std::string SystemErrorNumber(unsigned long code) {
  if (code < 0x80000000UL) return "system error " + std::to_string(code);
  char hex[sizeof "0x80000000"];
  std::snprintf(hex, sizeof hex, "0x%08lX", code);
  return std::string("system error ") + hex;
}
// A failed call of the system's cryptography, named as the library calls it.
inline std::string CryptographyFailed(const std::string& call) { return "The system's cryptography failed in " + call; }
inline constexpr char kInvalidUtf8[] = "invalid UTF-8 text";
inline constexpr char kInvalidUtf16[] = "invalid UTF-16 text";

// Settings.
inline std::string UnableToWrite(const std::string& file) { return "Unable to write to " + file; }
inline std::string HoldsNoText(const std::string& path) { return Quoted(path) + " holds bytes that are no text"; }
inline std::string CannotHoldNoText(const std::string& path) {
  return Quoted(path) + " cannot hold a value that is no text";
}
inline std::string CannotLock(const std::string& path) { return "Cannot lock " + Quoted(path); }
// The notices of loading and saving on the command line; the windows show them in Korean.
inline constexpr char kCannotReadSettings[] = "the settings cannot be read";
inline constexpr char kCannotMakeSettings[] = "the settings file cannot be made";
inline std::string FlagNotANumber(const std::string& key, const std::string& text, int inForce) {
  return key + " holds " + Quoted(text) + ", which is no number: its default, " + std::to_string(inForce) +
         ", is in force";
}
inline std::string NotACount(const std::string& key, const std::string& text, int inForce) {
  return key + " holds " + Quoted(text) + ", which is no whole number of 0 or more: its default, " +
         std::to_string(inForce) + ", is in force";
}

// The archive component.
inline std::string FileNotFound(const std::string& name) { return "File " + Quoted(name) + " not found!"; }
inline constexpr char kDeflateFailed[] = "Error";
inline constexpr char kNoArchiveOpen[] = "No archive is open";
inline std::string ArchiveReadOnly(const std::string& name) { return "The archive " + Quoted(name) + " is read-only"; }
inline constexpr char kDirectoryLost[] = "The archive's directory could not be written: nothing more is added";
inline constexpr char kPartUnread[] =
    "Part of the archive could not be read: nothing is added to it, so that nothing is lost";
inline constexpr char kCommentTooLong[] = "The archive comment is longer than 65,535 bytes";
inline constexpr char kDataCutShort[] = "The archive ends inside an entry's data";
inline constexpr char kDirectoryBeyondEnd[] = "The archive's directory lies beyond its end: nothing can be added";
inline constexpr char kSizesOutgrewHeader[] = "An entry grew past the 4 GiB its local header had room for";
inline constexpr char kZip64FieldShort[] = "An entry's ZIP64 field has no room for both sizes";
inline constexpr char kExtraFieldTooLong[] = "An entry's extra field would pass 65,535 bytes";
inline std::string NameTooLong(const std::string& name) { return "The name is too long for the archive: " + name; }
inline std::string NoDosDate(const std::string& name) { return "The time of " + name + " is no date the archive can hold"; }

// The backup job.
inline std::string BaseFolderMissing(const std::string& folder) {
  return "The base folder " + Quoted(folder) + " is not an accessible folder";
}
inline std::string NewArchiveUnreadable(const std::string& path) {
  return "The new archive " + Quoted(path) + " could not be read back";
}
inline constexpr char kStopped[] = "Stopped before the backup was complete";
inline std::string NoFreeName(const std::string& path) { return "No free name for " + Quoted(path); }
inline std::string KeptAs(const std::string& why, const std::string& path) {
  return why + "; the archive is kept as " + Quoted(path);
}
// Reading a finished archive back.
inline std::string NotAsWritten(const std::string& entry, const std::string& what) {
  return "The entry " + Quoted(entry) + " does not read back as written: " + what;
}
inline constexpr char kRecordDiffers[] = "its central record differs from the one written";
inline constexpr char kNoLocalHeaderBack[] = "it has no local header";
inline constexpr char kLocalHeaderDiffers[] = "its local header differs from its central record";
inline constexpr char kUnknownMethodBack[] = "its data is neither stored nor deflated";
inline constexpr char kDataNotInflated[] = "its data is damaged or does not end where its size says";
inline constexpr char kEncryptedNoPassword[] = "it is encrypted, and no password was given to read it";
inline constexpr char kPasswordRefused[] = "it is encrypted with another password";
inline constexpr char kCodeDiffers[] = "its encrypted data is damaged: its authentication code differs";
inline std::string SizeReadBack(std::uint64_t read, std::uint64_t written) {
  return "it holds " + std::to_string(read) + " bytes, not " + std::to_string(written);
}
inline std::string CrcReadBack(std::uint32_t read, std::uint32_t written) {
  char text[64];
  std::snprintf(text, sizeof text, "its CRC-32 is %08X, not %08X", static_cast<unsigned>(read),
                static_cast<unsigned>(written));
  return text;
}
inline constexpr char kDirectoryNotReadBack[] = "The archive's directory does not read back: no end record leads to it";
inline std::string EntriesReadBack(int read, int written) {
  return "The archive's directory reads back " + std::to_string(read) + " entries, not the " + std::to_string(written) +
         " written";
}
inline std::string NotVerified(const std::string& archive, const std::string& why, const std::string& keptAs) {
  return "The archive " + Quoted(archive) + " failed verification and was not given its name (" + why +
         "); the file is kept as " + Quoted(keptAs);
}
inline constexpr char kSkipped[] = "skipped";
inline constexpr char kSkippedFifo[] = "skipped, a FIFO";
inline constexpr char kSkippedSocket[] = "skipped, a socket";
inline constexpr char kSkippedDevice[] = "skipped, a device";
inline constexpr char kSkippedChanged[] = "skipped, changed since it was listed";
inline constexpr char kChangedWhileRead[] = "stored as far as it was read, changed while it was read";
inline constexpr char kSkippedUnreadable[] = "skipped, a file that cannot be read";
inline constexpr char kSkippedFolderLink[] = "skipped, a link to a folder";
inline constexpr char kSkippedDanglingLink[] = "skipped, a link to nothing";
inline constexpr char kSkippedUnreadableFolder[] = "skipped, a folder that cannot be read";
inline constexpr char kSkippedVanished[] = "skipped, gone before its turn";
inline constexpr char kGivenUp[] = "given up, the archive could not hold it";
inline constexpr char kNoteMadeFolder[] = "made the folder, which was not there";
inline constexpr char kNoteRemovedStale[] = "removed a temporary archive that no backup was writing";
inline constexpr char kNoteTookNextName[] = "its name was taken meanwhile; the archive took the next";
inline constexpr char kNoteMovedToTrash[] = "moved to the trash, to keep the newest archives";
inline constexpr char kNoteKeptReadOnly[] = "kept, though older than those kept: it is read-only";
inline constexpr char kNoteCouldNotTrash[] = "kept, though older than those kept: the trash could not take it";
inline constexpr char kRecycleBinWouldDelete[] = "the Recycle Bin cannot hold it and would have deleted it outright";
inline constexpr char kNoteKeptStopped[] = "kept, though older than those kept: the backup was stopped first";
inline std::string WouldMoveToTrash(int keep, const std::string& path) {
  return "keeping the newest " + std::to_string(keep) + ", the backup would move to the trash: " + path;
}
inline std::string NeverTried(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " file was" : " files were") + " never tried";
}
inline std::string CannotCreate(const std::string& path) { return "Cannot create " + Quoted(path); }
inline std::string ArchiveNameTooLong(const std::string& path) {
  return "The name of " + Quoted(path) + " is too long for its file system: nothing was written";
}

// The word lists' text reader; its programming errors name the unit that holds it, uZip.
inline std::string NotAnInteger(const std::string& token) { return "'" + token + "' is not a valid integer value"; }
inline std::string NotAFloat(const std::string& token) { return "'" + token + "' is not a valid floating point value"; }
inline std::string AssertionAt(const std::string& message, int line) {
  return message + " (uZip, line " + std::to_string(line) + ")";
}

// The Explorer module.
inline constexpr char kDaxError[] = "DAX Error";  // the caption of a failed construction's box
inline constexpr char kRegistryEntryFailed[] = "Error creating system registry entry";

// The fernstow command.
inline constexpr char kUsage[] =
    "usage: fernstow COMMAND [ARGS...]\n"
    "\n"
    "  menu FOLDER...                 the context menu for these folders: offset, caption, archive path\n"
    "  settings                       every setting as Key=value\n"
    "  settings Key=value...          change settings and save them all\n"
    "  here [--quiet] [--notify] [--] FOLDER...\n"
    "                                 back the folders up beside the first one\n"
    "  backup [--quiet] [--notify] [--] FOLDER...\n"
    "                                 back the folders up into the backup folder\n"
    "      here and backup also take --encrypt (the terminal asks for the password twice)\n"
    "      or --password-file FILE (its first line; a file only its owner may read)\n"
    "  preview [--excluded] [--] FOLDER...\n"
    "                                 the names a backup of the folders would hold, writing nothing;\n"
    "                                 with --excluded, what it would leave out, each with its rule\n"
    "  list ARCHIVE                   one line per entry: name, method, sizes, CRC-32, time, attributes\n"
    "  install-menu [--uninstall]     the backup items in the Linux file managers' menus, for you\n"
    "  help, --help                   this text, as is COMMAND --help\n"
    "  --version                      the version\n";
inline constexpr char kNoCommand[] = "no command given";
inline std::string OptionNeedsValue(const std::string& option) { return option + " needs a value after it"; }
inline constexpr char kTemporaryArchiveRule[] = "(a backup's temporary archive)";
inline constexpr char kPreviewStopped[] = "Stopped";
inline std::string UnknownCommand(const std::string& command) { return "unknown command " + Quoted(command); }
inline constexpr char kOutputLost[] = "the output could not be written";
inline constexpr char kMenuNeedsFolders[] = "menu needs at least one folder";
inline constexpr char kListNeedsArchive[] = "list needs one archive";
inline std::string NotAnArchive(const std::string& path) { return path + ": not a ZIP archive"; }
inline std::string EntryCount(int count) { return "entries: " + std::to_string(count); }
inline std::string FoundByScanning(const std::string& path) {
  return "warning: " + path + " has no end of central directory; its entries were found by scanning";
}
inline std::string DirectoryDamaged(const std::string& path) {
  return "warning: " + path + ": its central directory is damaged; the entries before the damage are listed";
}
inline std::string EntriesWithoutHeader(const std::string& path, int count) {
  return "warning: " + path + ": " + std::to_string(count) + (count == 1 ? " entry has" : " entries have") +
         " no local header";
}
inline std::string NotKeyValue(const std::string& text) { return Quoted(text) + " is not Key=value"; }
inline constexpr char kLineBreakInSetting[] = "a setting cannot hold a line break";
inline std::string NotAFlagValue(const std::string& value, const std::string& flag) {
  return Quoted(value) + " is no value for the flag " + flag + " (1, 0, true or false)";
}
inline std::string NotACountValue(const std::string& value, const std::string& key) {
  return Quoted(value) + " is no value for " + key + " (a whole number of 0 or more)";
}
inline std::string UnknownSetting(const std::string& key) { return "unknown setting " + Quoted(key); }
inline std::string NotAFolder(const std::string& path) { return "not a folder: " + path; }
inline std::string UnknownOption(const std::string& option) { return "unknown option " + option + " (-- ends the options)"; }
inline constexpr char kNoFolderGiven[] = "no folder given";
inline std::string BackupFolderNotFull(const std::string& folder) {
  return "the backup folder " + Quoted(folder) + " is not a full path";
}
inline constexpr char kNoBackupFolder[] = "no backup folder is set (fernstow settings BackupDir=FOLDER)";
inline constexpr char kBackupFolderUnknown[] = "the backup folder is unknown while the settings cannot be read";
inline std::string BackupFolderMayBeCut(std::size_t most) {
  return "the backup folder's setting is " + std::to_string(most) +
         " characters long, as far as a setting is read: it may have been cut short, and is not used";
}
inline std::string SettingTooLong(const std::string& key, std::size_t most) {
  return key + " takes at most " + std::to_string(most) + " characters, so that it is read back whole";
}
inline constexpr char kHomeUnknown[] = "~ stands for the home folder, which the system does not name";
inline std::string TildeOfOtherUser(const std::string& path) {
  return Quoted(path) + ": only ~ alone or followed by a separator stands for a folder, your home folder";
}
inline constexpr char kNoArchiveName[] = "this selection gives no archive name";
inline std::string CannotMakeTargetFolder(const std::string& archive) {
  return "Cannot create the folder of " + Quoted(archive);
}
inline std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}
inline std::string Bytes(std::uint64_t n) {
  char text[32];
  if (n < 1024) return Count(n, "byte", "bytes");
  if (n < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(n) / 1024);
  else std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(n) / (1024 * 1024));
  return text;
}
// A backup's summary on stderr: links only when there are some; `read` is the files' bytes, and
// `ratio` the archive's size against them, or empty.
inline std::string Summary(std::size_t files, std::size_t links, std::size_t folders, const std::string& read,
                           const std::string& written, const std::string& ratio, double seconds) {
  char took[32];
  std::snprintf(took, sizeof took, "%.2f s", seconds);
  return Count(files, "file", "files") + ", " + (links > 0 ? Count(links, "link", "links") + ", " : "") +
         Count(folders, "folder", "folders") + ", " + read + " read, " + written + " written" +
         (ratio.empty() ? "" : " (" + ratio + ")") + ", " + took;
}
inline std::string TimesTheSizeRead(double ratio) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f times the size read", ratio);
  return text;
}
// The file managers' menu items on Linux, and what install-menu did to each file.
inline constexpr char kBackupHereAction[] = "Back up here with Fernstow";
inline constexpr char kBackupToFolderAction[] = "Back up into the backup folder with Fernstow";
inline constexpr char kInstallMenuTakesNoFolder[] = "install-menu takes no folder, only --uninstall";
inline std::string Wrote(const std::string& path) { return "wrote " + path; }
inline std::string Unchanged(const std::string& path) { return "unchanged " + path; }
inline std::string Removed(const std::string& path) { return "removed " + path; }
inline std::string NotWellFormed(const std::string& path, const std::string& why) {
  return Quoted(path) + " is no well-formed XML (" + why + "): it was left as it was";
}
inline std::string NotOurs(const std::string& path) {
  return Quoted(path) + " is a file of your own where install-menu would write: nothing was written";
}
inline std::string NotThunarActions(const std::string& path) {
  return Quoted(path) + " holds no <actions> element: it was left as it was";
}
// The notifications of a backup started with --notify, and the lines of the user's log.
inline constexpr char kNotificationTitle[] = "Fernstow";
inline std::string BackingUp(const std::string& archive) { return "Backing up " + archive + "\xE2\x80\xA6"; }  // an ellipsis
inline std::string BackingUpSoFar(const std::string& archive, std::size_t done, std::size_t toDo,
                                  const std::string& read) {
  return "Backing up " + archive + ": " + std::to_string(done) + " done, " + std::to_string(toDo) + " to do, " + read +
         " read";
}
inline std::string BackedUp(const std::string& path) { return "Backed up as " + path; }
inline std::string BackupFailed(const std::string& archive, const std::string& why) {
  return "The backup " + archive + " failed: " + why;
}
inline std::string BackupStopped(const std::string& archive) {
  return "The backup " + archive + " was stopped; no archive is left";
}
// The progress line on a terminal.
inline std::string Listing(std::size_t files) { return "listing files: " + std::to_string(files); }
inline std::string Progress(std::size_t done, std::size_t toDo, const std::string& name, int percent,
                            const std::string& in, const std::string& out) {
  return std::to_string(done) + " done, " + std::to_string(toDo) + " to do  " + name + " " + std::to_string(percent) +
         "%  in " + in + ", out " + out;
}

// Encrypted archives: where the password comes from, and the summary's word for them.
inline constexpr char kNoPasswordStore[] =
    "a password is stored, sealed for its user, on Windows alone; here give --encrypt (the terminal asks for it) "
    "or --password-file FILE";
inline constexpr char kCannotSealPassword[] = "Cannot seal the password for this user";
inline constexpr char kCannotUnsealPassword[] =
    "Cannot unseal the stored password (it may have been stored by another user or on another machine)";
inline constexpr char kPasswordPrompt[] = "Password for the archive: ";
inline constexpr char kPasswordAgainPrompt[] = "The same password again: ";
inline constexpr char kEmptyPassword[] = "the password is empty; nothing was done";
inline constexpr char kPasswordsDiffer[] = "the two passwords differ; nothing was done";
inline constexpr char kPasswordTooLong[] =
    "the password is longer than 99 bytes, and 7-Zip would not open the archive with it; nothing was done";
inline constexpr char kNoTerminalForPassword[] =
    "encryption needs a password, and there is no terminal to ask for it on: give --password-file FILE";
inline constexpr char kCannotAskPassword[] = "Cannot read the password from the terminal";
inline constexpr char kPasswordInterrupted[] = "interrupted while the password was asked for";
inline std::string PasswordFileOpen(const std::string& path) {
  return Quoted(path) + " may be read or written by others than its owner: make it its owner's alone (chmod 600)";
}
inline std::string PasswordFileNotYours(const std::string& path) { return Quoted(path) + " is not your own file"; }
inline std::string PasswordFileEmpty(const std::string& path) { return Quoted(path) + " holds no password on its first line"; }
inline constexpr char kPasswordFileUnchecked[] =
    "--password-file is for Linux alone: here the settings dialog stores the password";
inline constexpr char kNoStoredPassword[] = "Encrypt is on, but no password is stored: set one in the settings dialog";
inline constexpr char kEncryptedSummary[] = ", encrypted (AES-256)";

}  // namespace fernstow::en
