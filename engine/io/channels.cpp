// Numbered channels over C streams and the console.
// Takes channel numbers and file names; reads lines (CR stripped, end of
// file distinct from error, bounded length) and writes records with '\n'
// line ends, noting every output that is lost.
#include "io/channels.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace kelvo::io {

namespace {
// Each refill reads up to this many bytes (16384), and a read shorter than this marks the end of
// the file.
constexpr std::size_t k_read_chunk = 1 << 14;
}  // namespace

// The console starts on the standard streams; attach_console replaces only input and output, so
// the error stream stays on std::cerr.
Channels::Channels() : in_(&std::cin), out_(&std::cout), err_(&std::cerr) {
  last_console_line_.reserve(256);  // a console line is kept without allocating while a model runs
}

// The files are closed; the console streams are not touched, because the
// streams a test attached may be gone already (close_all flushes them).
Channels::~Channels() {
  for (int u = 0; u <= k_max_unit; ++u) {
    if (u != k_console_in && u != k_console_out) close(u);
  }
}

void Channels::attach_console(std::istream* in, std::ostream* out) {
  in_ = in;
  out_ = out;
}

// Refuses bad units and both console units, then closes whatever the unit held, so a failed open
// leaves it closed. Only a failed open for writing is reported, through a temporary Channel, so
// the unit's own failed flag is untouched; a failed open for reading only returns false.
bool Channels::open_mode(int unit, std::string_view path, const char* mode, bool writing) {
  if (!valid(unit) || unit == k_console_in || unit == k_console_out) return false;
  close(unit);
  const std::string p(path);
  if (p.empty()) return false;
  errno = 0;
  std::FILE* f = std::fopen(p.c_str(), mode);
  if (f == nullptr) {
    if (writing) {
      const int error_number = errno;
      Channel lost;
      report_lost(lost, p, error_number);
    }
    return false;
  }
  // With 64 KiB full buffering, a write error may only show at fflush or fclose, which is why
  // flush_all and close check both.
  if (writing) std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  Channel& c = ch_[static_cast<std::size_t>(unit)];
  // A fresh Channel clears the buffer, read position and end, error and failed flags left by
  // earlier use of the unit.
  c = Channel{};
  c.file = f;
  c.path = p;
  c.writing = writing;
  return true;
}

bool Channels::open_read(int unit, std::string_view path) {
  // Only a regular file is a model or a data file: a directory opens
  // under fopen on Linux but cannot be read, and a device or a pipe may
  // never end.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::string(path), ec)) return false;
  return open_mode(unit, path, "rb", false);
}

// output_lost_ is set on every loss, but each channel names its file only on its first failure. A
// temporary Channel forgets its flag, so for those name_lost's path list alone keeps the report to
// one line. An errno of 0 gives the reason "write failed".
void Channels::report_lost(Channel& c, const std::string& path, int error_number) {
  output_lost_ = true;
  if (c.failed) return;
  c.failed = true;
  name_lost(path, error_number != 0 ? std::strerror(error_number) : "write failed");
}

void Channels::name_lost(const std::string& path, std::string_view reason) {
  output_lost_ = true;
  // One line per file, however often the engine tries it again.
  if (lost(path)) return;
  // The path is recorded even with no error stream, so lost() still answers for it.
  lost_paths_.push_back(path);
  if (err_ == nullptr) return;
  *err_ << " Output lost: " << (path.empty() ? std::string("(no name)") : path) << ": " << reason << '\n';
  err_->flush();
}

bool Channels::lost(std::string_view path) const {
  return std::find(lost_paths_.begin(), lost_paths_.end(), path) != lost_paths_.end();
}

void Channels::report_not_written(std::string_view path, std::string_view lost_source) {
  name_lost(std::string(path), "not written, as " + std::string(lost_source) + " was lost");
}

void Channels::write_error_stream(std::string_view text) {
  if (err_ == nullptr) return;
  err_->write(text.data(), static_cast<std::streamsize>(text.size()));
  err_->put('\n');
  err_->flush();
}

// console_failed_ makes the console loss reported once for the life of this object.
void Channels::check_console() {
  if (out_ == nullptr || console_failed_ || !out_->fail()) return;
  console_failed_ = true;
  Channel console;
  report_lost(console, "standard output", 0);
}

bool Channels::open_new(int unit, std::string_view path) { return open_mode(unit, path, "wb", true); }

bool Channels::open_append(int unit, std::string_view path) { return open_mode(unit, path, "ab", true); }

// If the unit already writes this same path, the file is truncated and rewound in place; otherwise
// it is opened anew. The flush comes first so buffered data cannot land after the truncation.
// Returns true even when the flush or truncation failed; those are only reported as lost.
bool Channels::reopen_new(int unit, std::string_view path) {
  if (!valid(unit)) return false;
  Channel& c = ch_[static_cast<std::size_t>(unit)];
  if (c.file == nullptr || !c.writing || c.path != path) return open_new(unit, path);
  errno = 0;
  if (std::fflush(c.file) != 0) report_lost(c, c.path, errno);
  std::error_code ec;
  std::filesystem::resize_file(c.path, 0, ec);
  if (ec) report_lost(c, c.path, ec.value());
  std::rewind(c.file);
  return true;
}

void Channels::close(int unit) {
  if (!valid(unit)) return;
  if (unit == k_console_out && out_ != nullptr) {
    out_->flush();
    check_console();
  }
  Channel& c = ch_[static_cast<std::size_t>(unit)];
  if (c.file != nullptr) {
    errno = 0;
    // The flush error is saved before fclose resets errno. fclose runs even after a failed flush,
    // and the report gives the flush error if there was one, else the fclose error.
    const bool flushed = !c.writing || std::fflush(c.file) == 0;
    const int flush_error = errno;
    errno = 0;
    const bool closed = std::fclose(c.file) == 0;
    if (c.writing && (!flushed || !closed)) report_lost(c, c.path, flushed ? errno : flush_error);
  }
  c = Channel{};
}

void Channels::close_delete(int unit) {
  if (!valid(unit)) return;
  // The path is copied before close resets the Channel, and the file is deleted only if one was
  // open.
  const std::string path = ch_[static_cast<std::size_t>(unit)].path;
  const bool had = ch_[static_cast<std::size_t>(unit)].file != nullptr;
  close(unit);
  if (had && !path.empty()) remove_file(path);
}

bool Channels::is_open(int unit) const {
  if (unit == k_console_in || unit == k_console_out) return true;
  return valid(unit) && ch_[static_cast<std::size_t>(unit)].file != nullptr;
}

// Drops buffered bytes and clears the end and error flags, so the next read starts from the first
// byte.
bool Channels::rewind(int unit) {
  if (!valid(unit)) return false;
  Channel& c = ch_[static_cast<std::size_t>(unit)];
  if (c.file == nullptr) return false;
  std::rewind(c.file);
  c.buffer.clear();
  c.next = 0;
  c.at_end = false;
  c.read_error = false;
  return true;
}

// Once at_end or read_error is set, no further fread happens. A short read sets at_end even when
// it returned bytes, so those bytes are still used and the next call stops.
bool Channels::fill(Channel& c) {
  if (c.at_end || c.read_error) return false;
  c.buffer.resize(k_read_chunk);
  const std::size_t n = std::fread(c.buffer.data(), 1, k_read_chunk, c.file);
  c.buffer.resize(n);
  c.next = 0;
  if (n < k_read_chunk) {
    if (std::ferror(c.file)) c.read_error = true;
    c.at_end = true;
  }
  return n > 0;
}

// Keeps at most k_max_line_keep characters but still consumes the rest of a long line up to its
// newline. A last line with no newline returns ok. A read error returns error even after part of a
// line was read. A line split across two chunks is joined: the first part takes all that is left,
// then the loop refills.
ReadStatus Channels::read_file_line(Channel& c, std::string& line) {
  bool any = false;
  for (;;) {
    if (c.next >= c.buffer.size()) {
      // The hook runs at each refill while the kept line is already full.
      if (line.size() >= k_max_line_keep && long_line_hook_ != nullptr && *long_line_hook_ != nullptr) {
        (*long_line_hook_)(*hook_engine_);
      }
      if (!fill(c)) {
        if (c.read_error) return ReadStatus::error;
        return any ? ReadStatus::ok : ReadStatus::end_of_file;
      }
    }
    any = true;
    const char* from = c.buffer.data() + c.next;
    const std::size_t left = c.buffer.size() - c.next;
    const void* nl = std::memchr(from, '\n', left);
    const std::size_t len = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - from) : left;
    if (line.size() < k_max_line_keep) line.append(from, std::min(len, k_max_line_keep - line.size()));
    c.next += nl != nullptr ? len + 1 : len;
    if (nl != nullptr) return ReadStatus::ok;
  }
}

// Output is flushed first so a prompt is seen before input is awaited. Characters followed by end
// of input still count as a line.
ReadStatus Channels::read_console_line(std::string& line) {
  if (in_ == nullptr) return ReadStatus::end_of_file;
  if (out_ != nullptr) out_->flush();
  bool any = false;
  char ch = 0;
  while (in_->get(ch)) {
    any = true;
    if (ch == '\n') return ReadStatus::ok;
    if (line.size() < k_max_line_keep) line += ch;
  }
  // bad() tells a stream failure from plain end of input, which sets only eof and fail.
  if (in_->bad()) return ReadStatus::error;
  return any ? ReadStatus::ok : ReadStatus::end_of_file;
}

// Reading a unit that is open for writing, closed or out of range gives error. One trailing CR is
// stripped, so "ABC\r\n" gives "ABC".
ReadStatus Channels::read_line(int unit, std::string& line) {
  line.clear();
  ReadStatus status = ReadStatus::error;
  if (unit == k_console_in) {
    status = read_console_line(line);
  } else if (valid(unit)) {
    Channel& c = ch_[static_cast<std::size_t>(unit)];
    if (c.file != nullptr && !c.writing) status = read_file_line(c, line);
  }
  if (status != ReadStatus::ok) return status;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return ReadStatus::ok;
}

// Only the text after the last embedded newline is kept as the last console line, and only if it
// has a non-blank: "A\nB" keeps "B", while an all-blank text keeps the previous line. Console
// writes return true even after the console failed.
bool Channels::write(int unit, std::string_view text) {
  if (unit == k_console_out) {
    if (out_ == nullptr) return false;
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
    out_->put('\n');
    check_console();
    const std::size_t nl = text.rfind('\n');
    const std::string_view last = nl == std::string_view::npos ? text : text.substr(nl + 1);
    if (last.find_first_not_of(' ') != std::string_view::npos) last_console_line_.assign(last);
    return true;
  }
  if (!valid(unit)) return false;
  Channel& c = ch_[static_cast<std::size_t>(unit)];
  if (c.file == nullptr || !c.writing) return false;
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), c.file) == text.size() && std::fputc('\n', c.file) != EOF;
  if (!written) report_lost(c, c.path, errno);
  return written;
}

// Writes raw bytes with no added newline, and never to the console.
bool Channels::write_bytes(int unit, std::string_view bytes) {
  if (!valid(unit) || unit == k_console_out) return false;
  Channel& c = ch_[static_cast<std::size_t>(unit)];
  if (c.file == nullptr || !c.writing) return false;
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), c.file) == bytes.size();
  if (!written) report_lost(c, c.path, errno);
  return written;
}

bool Channels::read_whole_file(std::string_view path, std::string& bytes, std::size_t limit) {
  bytes.clear();
  std::error_code ec;
  const std::string p(path);
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  const auto size = std::filesystem::file_size(p, ec);
  // The size is checked against limit before reading; the fgetc test confirms that the file did
  // not grow after its size was taken.
  if (ec || size > limit) return false;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (f == nullptr) return false;
  bytes.resize(static_cast<std::size_t>(size));
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool ok = n == bytes.size() && std::fgetc(f) == EOF && !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Reports flush errors as lost output but leaves every file open.
void Channels::flush_all() {
  if (out_ != nullptr) {
    out_->flush();
    check_console();
  }
  for (Channel& c : ch_) {
    if (c.file == nullptr || !c.writing) continue;
    errno = 0;
    if (std::fflush(c.file) != 0) report_lost(c, c.path, errno);
  }
}

void Channels::close_all() {
  if (out_ != nullptr) {
    out_->flush();
    check_console();
  }
  // Console units are included too; close flushes the console output once more.
  for (int u = 0; u <= k_max_unit; ++u) close(u);
}

bool Channels::exists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(std::string(path), ec);
}

bool Channels::remove_file(std::string_view path) {
  std::error_code ec;
  return std::filesystem::remove(std::string(path), ec);
}

}  // namespace kelvo::io
