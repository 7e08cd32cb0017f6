// The resource pack drawn at build time, placed in the program's read-only data.
#include <cstdint>
#include <span>

#include "window/resources.h"

__asm__(
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".global tc_resource_pack_begin\n"
    "tc_resource_pack_begin:\n"
    ".incbin \"" TC_RESOURCE_PACK
    "\"\n"
    ".global tc_resource_pack_end\n"
    "tc_resource_pack_end:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" const uint8_t tc_resource_pack_begin[];
extern "C" const uint8_t tc_resource_pack_end[];

std::span<const uint8_t> ResourcePack() {
    return {tc_resource_pack_begin, tc_resource_pack_end};
}
