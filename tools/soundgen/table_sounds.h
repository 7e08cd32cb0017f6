#pragma once
// The six table sounds, synthesised: the background loop and five short effects.
#include <string>
#include <vector>

#include "wave_writer.h"

namespace soundgen {

struct TableSound {
    std::string file;  // name in the music folder
    Signal signal;
};

std::vector<TableSound> MakeTableSounds();

}  // namespace soundgen
