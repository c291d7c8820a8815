#pragma once

#include <cstddef>
#include <cstdint>

// Every fuzz target defines this entry point; the same source builds as a libFuzzer binary and as a replay program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
