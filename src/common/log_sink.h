#pragma once
// Where a part of the program writes its lines for the page's log.

#include <functional>
#include <string>

namespace ls {

using LogSink = std::function<void(const std::string&)>;

}  // namespace ls
