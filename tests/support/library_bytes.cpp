/*
 * Edits an ELF image held as bytes, working from the tables inside it. Each operation reads the
 * file header at offset 0, walks the program or section headers it points to, and then either
 * rewrites one structure through a callback or fills a range with zeros. Structures are copied out
 * and back rather than pointed to, since an offset in the file need not be aligned for them. Reads
 * past the end give zeros, so a cut file looks like one with no entries.
 */
#include "support/library_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace test {
namespace {

template <class T>
void Change(LibraryBytes& bytes, size_t offset, const std::function<void(T&)>& change) {
    // A failed ASSERT returns from this function only: the bytes stay as they were and the caller
    // goes on.
    ASSERT_LE(offset + sizeof(T), bytes.size());
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    change(value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <class T>
T Read(const LibraryBytes& bytes, size_t offset) {
    T value{};
    // A file shorter than its header yields e_phnum 0, so the loops over the headers do not run.
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

void Zero(LibraryBytes& bytes, uint64_t offset, uint64_t length) {
    if (offset >= bytes.size()) return;
    // Subtracting keeps the range inside the file: offset 90 and length 50 in 100 bytes clear the
    // last 10.
    length = std::min<uint64_t>(length, bytes.size() - offset);
    std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(offset), length, 0);
}

}  // namespace

void ChangeHeader(LibraryBytes& bytes, const std::function<void(ElfW(Ehdr) &)>& change) {
    Change<ElfW(Ehdr)>(bytes, 0, change);
}

void ChangeSegment(LibraryBytes& bytes, uint32_t type,
                   const std::function<void(ElfW(Phdr) &)>& change) {
    const auto h = Read<ElfW(Ehdr)>(bytes, 0);
    // Zero can stand for "not found" because the file header lies at offset 0.
    size_t found = 0;
    for (size_t i = 0; i < h.e_phnum; ++i) {
        const size_t at = h.e_phoff + i * sizeof(ElfW(Phdr));
        if (Read<ElfW(Phdr)>(bytes, at).p_type == type) found = at;
    }
    ASSERT_NE(found, 0u) << "no segment of type " << type;
    Change<ElfW(Phdr)>(bytes, found, change);
}

void ChangeDynamic(LibraryBytes& bytes, int64_t tag, uint64_t value) {
    // The segment header is only read here and goes back unchanged; the edits land in the entries
    // it points to. The walk covers the whole file size of the segment, so every entry with the
    // tag gets the value.
    ChangeSegment(bytes, PT_DYNAMIC, [&](ElfW(Phdr) & dynamic) {
        for (size_t at = dynamic.p_offset; at < dynamic.p_offset + dynamic.p_filesz;
             at += sizeof(ElfW(Dyn))) {
            Change<ElfW(Dyn)>(bytes, at, [&](ElfW(Dyn) & d) {
                if (d.d_tag == tag) d.d_un.d_val = value;
            });
        }
    });
}

size_t LoadedEnd(const LibraryBytes& bytes) {
    const auto h = Read<ElfW(Ehdr)>(bytes, 0);
    size_t end = 0;
    for (size_t i = 0; i < h.e_phnum; ++i) {
        const auto s = Read<ElfW(Phdr)>(bytes, h.e_phoff + i * sizeof(ElfW(Phdr)));
        // The size in the file counts, not the size in memory. Segments at 0 with 0x1000 bytes and
        // at 0x2000 with 0x300 bytes give 0x2300, in whatever order they stand.
        if (s.p_type == PT_LOAD) end = std::max<size_t>(end, s.p_offset + s.p_filesz);
    }
    return end;
}

std::string Interpreter(const LibraryBytes& bytes) {
    const auto h = Read<ElfW(Ehdr)>(bytes, 0);
    for (size_t i = 0; i < h.e_phnum; ++i) {
        const auto s = Read<ElfW(Phdr)>(bytes, h.e_phoff + i * sizeof(ElfW(Phdr)));
        if (s.p_type != PT_INTERP || s.p_offset >= bytes.size()) continue;
        const size_t length = std::min<size_t>(s.p_filesz, bytes.size() - s.p_offset);
        const auto* text = reinterpret_cast<const char*>(bytes.data() + s.p_offset);
        // The name ends at its zero byte, or at the end of the file when that was cut off.
        return std::string(text, ::strnlen(text, length));
    }
    return {};
}

// Works on its own copy, so one intact image can serve for many cuts.
LibraryBytes CutAndPadded(LibraryBytes bytes, size_t length) {
    if (length < bytes.size()) Zero(bytes, length, bytes.size() - length);
    return bytes;
}

void ZeroSegments(LibraryBytes& bytes, uint32_t type) {
    const auto h = Read<ElfW(Ehdr)>(bytes, 0);
    for (size_t i = 0; i < h.e_phnum; ++i) {
        const auto s = Read<ElfW(Phdr)>(bytes, h.e_phoff + i * sizeof(ElfW(Phdr)));
        if (s.p_type == type) Zero(bytes, s.p_offset, s.p_filesz);
    }
}

void ZeroSections(LibraryBytes& bytes, uint32_t type, bool loadedOnly) {
    const auto h = Read<ElfW(Ehdr)>(bytes, 0);
    // Read them all first: zeroing a section may zero the section headers' own bytes.
    std::vector<ElfW(Shdr)> sections;
    for (size_t i = 0; i < h.e_shnum; ++i)
        sections.push_back(Read<ElfW(Shdr)>(bytes, h.e_shoff + i * sizeof(ElfW(Shdr))));
    for (const ElfW(Shdr) & s : sections)
        if (s.sh_type == type && (!loadedOnly || (s.sh_flags & SHF_ALLOC) != 0))
            Zero(bytes, s.sh_offset, s.sh_size);
}

}  // namespace test
