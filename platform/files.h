#pragma once
// File and folder services; every failure raises a FileError that names the file.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ravlox {

// An input/output error, or bad content of an outside file; what() names the file.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, const std::string& problem);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

bool FileExists(const std::string& path);  // a regular file (or anything but a folder)
bool RegularFileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Raises FileError when the folder is a symbolic link: opening files for writing does not
// follow a link in the last component only, so a linked folder is refused as a whole.
void RefuseLinkedFolder(const std::string& path);
void CreateFolder(const std::string& path);   // one level; fails if the parent is missing
void CreateFolders(const std::string& path);  // with every missing parent
void CopyFile(const std::string& from, const std::string& to);  // overwrites
void DeleteFile(const std::string& path);  // fails when the file does not exist
void DeleteFileIfExists(const std::string& path);
// Makes `to` a second name of `from` (a copy where the file system has no links); false when
// it made a copy, which shares nothing of what was flushed of `from`.
bool LinkOrCopyFile(const std::string& from, const std::string& to);
void RenameFile(const std::string& from, const std::string& to);  // replaces `to`
std::string ReadWholeFile(const std::string& path);
// Reads the whole file into `buffer`, which keeps its room from call to call, and returns
// the part of it the file filled.
std::string_view ReadWholeFileInto(const std::string& path, std::string& buffer);
// The length of the file when its bytes are the first bytes of `text`, else nothing; read
// through `buffer` a part at a time, so that a long file is never held whole.
std::optional<std::uint64_t> FileIsPrefixOf(const std::string& path, std::string_view text,
                                            std::span<char> buffer);
// Opens a regular file for reading and gives its descriptor. Anything else (a folder, a
// FIFO, a device) is refused with a FileError before a read could block on it.
int OpenForReading(const std::string& path);
// Raises FileError naming `path` when it is a symbolic link (dangling or not) or exists and
// is not a regular file: an output is never written through a link, nor over a FIFO, a
// device or a folder.
void RefuseSpecialOutput(const std::string& path);
// Writes beside the target (what an earlier, killed write left there is replaced), flushes
// it to disk and renames it over the target, so that the target always holds either its old
// or its new content. The target is refused as RefuseSpecialOutput does; on an error the
// file beside it is removed.
void WriteFileAtomically(const std::string& path, std::string_view content);
// The same without the flush: after a kill the target holds its old or its new content, after
// a power loss perhaps less. For files whose reader refuses a cut one with a message.
void ReplaceFileUnflushed(const std::string& path, std::string_view content);
// Writes the texts one after another into the existing file `to` from byte `offset` on,
// leaving the rest of `to` as it is.
void WriteTextsAt(const std::string& to, std::uint64_t offset,
                  std::initializer_list<std::string_view> texts);
// Starts writing bytes offset..offset+size of a file out to disk without waiting for it,
// so that a later SyncFile has less left to wait for; only a hint, it reports nothing.
void StartWritingOut(const std::string& path, std::uint64_t offset, std::uint64_t size);
// Flushes a written file to disk.
void SyncFile(const std::string& path);
// Makes `path` a new empty file, in place of what is there, with room set aside for `size`
// bytes, so that writes into it later need not find room a page at a time; only a help, it
// reports nothing.
void CreateFileWithRoom(const std::string& path, std::uint64_t size) noexcept;
// Renames the empty regular file `spare` to `path`, in place of what is there; false, with
// `spare` removed if it is anything else, when there is none to take.
bool TakeSpareFile(const std::string& spare, const std::string& path) noexcept;
// Gives back the room set aside past the end of `path`.
void TrimFileRoom(const std::string& path) noexcept;

// Path helpers; folders are written with a trailing '/'.
std::string JoinPath(const std::string& folder, const std::string& name);
std::string FolderOf(const std::string& path);    // with trailing separator
std::string FileNameOf(const std::string& path);  // without folder
std::string ChangeExtension(const std::string& path, const std::string& extension);

// Opens a regular file for writing with the extra flags O_TRUNC or O_APPEND, and O_CREAT
// to create it when missing; a symbolic link is not followed but fails with ELOOP, and anything but
// a regular file (a FIFO, a device) fails with ENODEV without waiting for a reader or being
// written. -1 and errno on failure.
int OpenForWriting(const std::string& path, int mode_flags);
// The text for an errno of OpenForWriting.
std::string WriteOpenProblem(int error_number);

// The low-level write and rename through which every file of the system passes. Tests
// arm a fault to make the n-th of them (counting from 1) fail with the given errno.
void WriteAll(int fd, const char* data, std::size_t size, const std::string& path);
void ArmFileFault(long n, int error_number);
void DisarmFileFault();
long FileOperationCount();
// fsync, which every flush to disk goes through. A test whose files need not outlive a
// power loss turns the flushes off: on a disk each costs milliseconds, and a test that
// breeds a generation once per file operation would make hundreds of thousands.
int FlushToDisk(int fd);
void SetDiskFlushes(bool on);

}  // namespace ravlox
