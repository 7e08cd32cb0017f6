#pragma once
// A shared library's bytes, changed in place as its ELF structures say: the damage that an
// interrupted copy, a full disk or a bad update does to a plug-in's file.
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

using LibraryBytes = std::vector<uint8_t>;

void ChangeHeader(LibraryBytes& bytes, const std::function<void(ElfW(Ehdr) &)>& change);
// Changes the last segment of a type.
void ChangeSegment(LibraryBytes& bytes, uint32_t type,
                   const std::function<void(ElfW(Phdr) &)>& change);
// Changes the value of the dynamic section's entry of a tag.
void ChangeDynamic(LibraryBytes& bytes, int64_t tag, uint64_t value);

// Where the bytes the loader maps end: past them lie only what the loader never reads (the
// symbols for debuggers, the section headers).
size_t LoadedEnd(const LibraryBytes& bytes);
// The dynamic loader a program names to start it (its interpreter); empty when it names none.
std::string Interpreter(const LibraryBytes& bytes);
// The file cut at `length` and padded with zeros back to its size, as a copy that sets the
// size first and is then interrupted leaves it.
LibraryBytes CutAndPadded(LibraryBytes bytes, size_t length);
// Zeros the file bytes of every segment of a type.
void ZeroSegments(LibraryBytes& bytes, uint32_t type);
// Zeros every section of a type; with `loadedOnly` only those that are loaded (the dynamic
// string table, not the string tables of the symbols and the section names).
void ZeroSections(LibraryBytes& bytes, uint32_t type, bool loadedOnly = false);

}  // namespace test
