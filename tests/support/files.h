#pragma once
// Files of a test: a temporary folder, and whole files written and read back at once.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

// A temporary folder removed at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The bytes of a file, as text or as bytes; empty when there is no such file.
std::string ReadAll(const std::filesystem::path& file);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
// Makes the file hold exactly these bytes.
void WriteAll(const std::filesystem::path& file, const std::string& bytes);
// Makes a file of exactly `size` bytes that ends with `tail`, with zeros before it left as a hole
// of the file system, so that a large file costs neither disk nor time.
void WriteSparseFile(const std::filesystem::path& file, uintmax_t size, const std::string& tail);

// What may stand at a file's path in place of the regular file a program expects there.
enum class NotAFile { NamedPipe, SelfLink, DanglingLink, Folder, LinkToAFile };
inline constexpr NotAFile kNotAFile[] = {NotAFile::NamedPipe, NotAFile::SelfLink,
                                         NotAFile::DanglingLink, NotAFile::Folder,
                                         NotAFile::LinkToAFile};
const char* Describe(NotAFile kind);
// Puts one at the path, in place of whatever was there. A link to a file leads to a regular file
// beside it (the path with ".target" added) holding `bytes`.
void PutInPlaceOfAFile(const std::filesystem::path& path, NotAFile kind,
                       const std::string& bytes = {});

}  // namespace test
