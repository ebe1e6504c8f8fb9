#pragma once
// Failure reporting used across the backend.
//
// Internal operations whose failure a caller may report or ignore return a
// Status. Bound operations that must hand an exact message to the page throw
// UserError; the dispatcher turns it into the page's rejection text.

#include <stdexcept>
#include <string>
#include <utility>

namespace ls {

struct [[nodiscard]] Status {
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  static Status success() { return {}; }
  static Status failure(std::string message) { return Status{std::move(message)}; }
};

// An error whose text is shown to the user as it stands.
class UserError : public std::runtime_error {
 public:
  explicit UserError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ls
