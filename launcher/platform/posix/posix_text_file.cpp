// Reading and writing the POSIX backend's text files.
#include "platform/posix/posix_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

// Reverses Escape: a backslash followed by n, t, r, another backslash or 0 becomes that single
// character, and any other pair is kept as both characters. For example, the six characters a,
// backslash, t, b, backslash, q come back as a, tab, b, backslash, q.
std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to pair with and is copied as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char c = s[++i];
    switch (c) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      case '0': out.push_back('\0'); break;
      default:
        out.push_back('\\');
        out.push_back(c);
    }
  }
  return out;
}

// Newline, carriage return, tab, backslash and NUL become two-character sequences, so an escaped
// value never splits a line for Lines or a field for SplitTabs.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '\0': out += "\\0"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Files are opened close-on-exec, so a started program never inherits them.
bool ReadTextFile(const std::string& path, std::string& out) {
  // The whole file is read in 4096-byte pieces, and a read interrupted by a signal is retried.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// Any old file at the path is unlinked first, so mkfifo does not fail on an existing name. On a
// failed open the new FIFO is removed, errno is kept and -1 is returned.
int OpenNewFifo(const std::string& path, int flags) {
  ::unlink(path.c_str());
  if (::mkfifo(path.c_str(), 0600) != 0) return -1;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    const int err = errno;
    ::unlink(path.c_str());
    errno = err;
  }
  return fd;
}

// A final newline adds no empty line, and one trailing carriage return per line is dropped. For
// example, "a\r\n\nb" gives "a", "" and "b", while empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

// Always yields at least one field: "x\t\ty" gives "x", "" and "y", and an empty line gives a
// single empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', pos);
    fields.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
    if (tab == std::string::npos) break;
    pos = tab + 1;
  }
  return fields;
}

// Errors are not reported to the caller; a failed open or a write of zero or fewer bytes ends the
// append.
void AppendToFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// The text goes to path plus ".new", which then replaces path in one rename. On any failure the
// partial file is removed and errno is kept.
bool ReplaceFile(const std::string& path, const std::string& text) {
  const std::string part = path + ".new";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that stores nothing is reported as EIO.
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(part.c_str());
      errno = err;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 || ::rename(part.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(part.c_str());
    errno = err;
    return false;
  }
  return true;
}

// LastErrorText uses this text before strerror; nullptr means the code is not one of the backend's
// own.
const char* FacilityErrorText(int code) {
  switch (code) {
    case kErrorServiceControllerConnect:
      return "The service process could not connect to the service controller.";
    case kErrorServiceDoesNotExist:
      return "The specified service does not exist as an installed service.";
    case kErrorServiceExists:
      return "The specified service already exists.";
    case kErrorNoFacilityRoot:
      return "SRVLAUNCH_SIM_ROOT names no directory for the registry, event log and service files.";
    default:
      return nullptr;
  }
}

// An unset variable gives the empty string.
std::string FacilityFilesRoot() {
  const char* root = std::getenv("SRVLAUNCH_SIM_ROOT");
  return root != nullptr ? std::string(root) : std::string();
}

}  // namespace platform
