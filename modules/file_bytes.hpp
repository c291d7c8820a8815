#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <reef/modules/loader.hpp>
#include <reef/modules/result.hpp>

#include "modules/open_beneath.hpp"

namespace reef {

/// The refusal of a file that is no regular file, naming what it is: "not a regular file: a FIFO".
Error not_a_regular_file(std::string_view relative_path, mode_t mode);

/// The whole of the regular file open as `fd`, refused before a byte is read when it is no regular file, one the
/// kernel makes up as it is read (/proc, /sys), or holds more than `max_bytes`, and refused when it changed while it
/// was read (its size, times or identity differ afterwards, it ended early or went on). A file written to within a
/// few clock ticks of the reading is read again, after any write under way has ended, until two readings agree. The
/// bytes go into `buffer`, the view of them valid until its next use. `after_read` runs between the read and the
/// second look at the file, for tests that change it there.
Result<std::string_view> read_regular_file(int fd, std::string_view relative_path, std::size_t max_bytes,
                                           FileBuffer& buffer, const std::function<void()>& after_read = {});

/// read_regular_file for a file open_beneath opened, whose look before the opening stands for the first one.
Result<std::string_view> read_opened_file(const OpenedFile& file, std::string_view relative_path,
                                          std::size_t max_bytes, FileBuffer& buffer);

}  // namespace reef
