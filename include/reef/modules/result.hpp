#pragma once

/// \file
/// The result and error types every fallible operation of the libraries hands back: nothing throws across them.
/// They are plain values: each copy belongs to the thread that holds it.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

/// The configuration libraries of the game: modules and their loader, tracks, fish kinds, the channel's plugins.
namespace reef {

/// A place in a module's text; both fields count from 1, and 0 means unknown.
struct SourcePos {
  std::uint32_t line = 0;    ///< the line, from 1
  std::uint32_t column = 0;  ///< the byte within the line, from 1
  /// Both fields equal.
  bool operator==(const SourcePos&) const = default;
};

/// What went wrong, coarsely, so that callers can branch without reading messages.
enum class ErrorKind {
  syntax,         ///< the text breaks the notation
  limit,          ///< the input exceeds a documented limit
  invalid_path,   ///< a module path that is refused before any file is touched
  not_found,      ///< no file, no track, no kind, no global
  io,             ///< the file exists but could not be read
  invalid_value,  ///< the notation is fine but a consumer refuses the value tree
  out_of_memory,  ///< the system refused the memory that reading needs
};

/// A structured error: where (module path, the file it was read from, and position) and what ("expected X, saw Y").
struct Error {
  /// An error of kind `syntax` with nothing filled in, to be assigned over.
  Error() = default;
  /// An error of each part given; `file` may stay empty, for a module read from memory.
  Error(ErrorKind kind_, std::string module_, SourcePos pos_, std::string message_, std::string file_ = {})
      : kind(kind_), module(std::move(module_)), pos(pos_), message(std::move(message_)), file(std::move(file_)) {}

  ErrorKind kind = ErrorKind::syntax;  ///< what went wrong, coarsely
  std::string module;                 ///< the module path, `res/GameReefHuntRes/config/track/big/10014`
  SourcePos pos;                      ///< where in the module, or 0:0 when the fault is of the whole module
  std::string message;                ///< what was expected and what was seen, for a person
  /// The file the module was read from (or looked for), relative to the app's root and with its extension, as an
  /// editor opens it; empty when no file is involved, as for text read from memory.
  std::string file;

  /// `file:line:column: message`, the form editors jump to; the module path stands in for an unknown file, and
  /// unknown parts are left out.
  [[nodiscard]] std::string to_string() const;
};

/// Either a `T` or an `Error`; nothing inside the library throws past it.
template <class T>
class [[nodiscard]] Result {
 public:
  /// A success holding `value`.
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor)
  /// A failure holding `error`.
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(google-explicit-constructor)

  /// Whether it holds a value rather than an error.
  [[nodiscard]] bool has_value() const noexcept { return v_.index() == 0; }
  /// As has_value(): `if (result)`.
  explicit operator bool() const noexcept { return has_value(); }

  /// The value; only when has_value() (asking a failure for its value is a programming error, which throws
  /// std::bad_variant_access).
  T& value() & { return std::get<0>(v_); }
  /// \copydoc value()
  const T& value() const& { return std::get<0>(v_); }
  /// The value moved out; only when has_value().
  T&& value() && { return std::get<0>(std::move(v_)); }
  /// As value().
  T& operator*() & { return value(); }
  /// As value().
  const T& operator*() const& { return value(); }
  /// The value's members; only when has_value().
  T* operator->() { return &value(); }
  /// \copydoc operator->()
  const T* operator->() const { return &value(); }

  /// The error; only when has_value() is false (asking a success for its error throws std::bad_variant_access).
  const Error& error() const& { return std::get<1>(v_); }
  /// The error moved out; only when has_value() is false.
  Error&& error() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, Error> v_;
};

/// Success with nothing to hand back, or an `Error`.
class [[nodiscard]] Status {
 public:
  /// Success.
  Status() = default;
  /// A failure holding `error`.
  Status(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT(google-explicit-constructor)

  /// Whether it is a success.
  [[nodiscard]] bool ok() const noexcept { return !failed_; }
  /// As ok(): `if (status)`.
  explicit operator bool() const noexcept { return ok(); }
  /// The error; meaningful only when ok() is false (a success holds an empty error).
  const Error& error() const& { return error_; }

 private:
  Error error_;
  bool failed_ = false;
};

/// Runs `f`, which gives a `Result` or a `Status`, and hands back a failure to get memory inside it as an error of
/// kind `out_of_memory` about `module`: nothing throws across the library's API, `std::bad_alloc` included.
template <class F>
auto without_bad_alloc(std::string_view module, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    // What `f` held is freed by now, so that the few bytes of the error can be had.
    return Error{ErrorKind::out_of_memory, std::string(module), {}, "out of memory"};
  }
}

}  // namespace reef
