#pragma once

// What the record logic (record_logic.inc) is written with, for the .cpp of each kernel set to include before it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/fast_path/record_reader.hpp"
#include "modules/fast_path/structure_count.hpp"
#include "modules/fast_path/words.hpp"
