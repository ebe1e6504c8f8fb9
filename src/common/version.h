#pragma once
// The program's version, as it introduces itself to outside services.

namespace ls {

inline constexpr const char* kLootsmithVersion = "2.0";

}  // namespace ls
