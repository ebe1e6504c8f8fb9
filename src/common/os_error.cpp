/*
 * Maps an errno value to a short reason for the user; codes that call for the same explanation
 * share one text.
 */
#include "common/os_error.h"

#include <cerrno>
#include <cstring>

namespace ls {

std::string systemReason(int err) {
  switch (err) {
    case ENOSPC: return "磁盘空间不足";
#ifdef EDQUOT  // not in the Windows C library
    case EDQUOT: return "超出磁盘配额";
#endif
    case EROFS: return "磁盘或文件夹是只读的";
    case EACCES:
    case EPERM: return "没有写入权限";
    case ENOENT: return "文件夹不存在";
    case ENOTDIR: return "路径中有一段不是文件夹";
    case EISDIR: return "目标是一个文件夹";
    case ENAMETOOLONG: return "路径过长";
    case EIO: return "磁盘读写错误";
    case EMFILE:
    case ENFILE: return "打开的文件过多";
    case EBUSY: return "文件正被占用";
#ifdef ETXTBSY
    case ETXTBSY: return "文件正被占用";
#endif
    case ELOOP: return "符号链接层数过多";
    case EXDEV: return "不能跨磁盘替换文件";
    // strerror may reuse its buffer on a later call; returning a std::string copies the text at
    // once.
    default: return std::strerror(err);
  }
}

}  // namespace ls
