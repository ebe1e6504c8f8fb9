#pragma once
// The check of a folder the player chooses as the work or the game folder.
// Every path of the program is built on such a folder, so one that is
// relative (it would move with the current folder), missing, a file, or that
// holds control characters (which no dialog gives and no message shows) is
// refused before it is stored.

#include <string>

#include "common/status.h"

namespace ls {

// Why `path` cannot serve as the `what` folder ("工作目录", "游戏目录"):
// "<what>必须是绝对路径: <path>", "<what>的路径含有控制字符: <path>" (each
// control character shown as "?"), "<what>不存在: <path>" or "<what>不是文件夹:
// <path>". Success when it is an existing folder.
Status checkChosenFolder(const std::string& what, const std::string& path);

}  // namespace ls
