// Fixed-field helpers and the names of the files named after the model.
#include "support/text_routines.h"

#include <string>

#include "model/engine.h"

namespace kelvo {

void upcase_field6(Text6& f) {
  for (char& c : f.c) upcase_char(c);
}

// Bytes of 128 and above pass, because the comparison uses the unsigned value; only codes below a
// blank are rejected.
bool usable_model_name(std::string_view name) {
  if (trim_blanks(name).empty()) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < ' ') return false;
  }
  return true;
}

namespace {

// A name whose first part (up to its first '.' or blank) is one of the
// Windows device names, in any letter case: there every file named after
// it would be the device (NUL.TXT writes nothing, CON the console).
bool device_name(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  // When neither '.' nor blank follows, find_first_of gives npos and substr stops at the end, so
  // the whole rest is the stem; NUL.TXT gives stem NUL.
  std::string stem(name.substr(first, name.find_first_of(". ", first) - first));
  for (char& c : stem) upcase_char(c);
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" || stem == "CONOUT$") return true;
  // Any digit counts after COM or LPT, 0 included.
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && is_digit_char(stem[3]);
}

}  // namespace

bool plain_file_name(std::string_view name) {
  return usable_model_name(name) && name.find_first_of("/\\:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos && !device_name(name);
}

Text129 model_name_with_extension(Engine& e, std::string_view ext) {
  int pos = 0;
  // Reading the extension here may set the TXT and listing flags as a side effect.
  Text129 name = get_program_base_name(e, pos);
  // Example: MODEL gives MODEL. with dot 6, so ext LIS fills columns 7 to 9.
  for (int k = 0; k < static_cast<int>(ext.size()); ++k) name.set(pos + 1 + k, ext[static_cast<std::size_t>(k)]);
  return name;
}

Text129 user_model_name_with_extension(Engine& e, std::string_view ext) {
  ControlState& c = e.ctl;
  const Text125 running = c.program_file_name;
  const bool txt = c.txt_extension_flag, listing = c.listing_file_flag;
  // The base-name routine reads and changes the flags, so the running name and both flags are
  // saved first and restored afterwards.
  if (!c.saved_program_name.is_blank()) c.program_file_name = c.saved_program_name;
  const Text129 name = model_name_with_extension(e, ext);
  c.program_file_name = running;
  c.txt_extension_flag = txt;
  c.listing_file_flag = listing;
  return name;
}

Text129 get_program_base_name(Engine& e, int& dot) {
  ControlState& c = e.ctl;
  Text129 buf(c.program_file_name.view());
  int first = 1;
  while (first <= Text125::size && buf.at(first) == ' ') ++first;
  int end = first;  // one past the name's last column
  while (end <= Text125::size && buf.at(end) != ' ') ++end;
  // Everything from the first blank onward is cleared, so text after the name is dropped, and so
  // are the columns past Text125.
  for (int col = end; col <= Text129::size; ++col) buf.set(col, ' ');
  // The last '.' of the last path component.
  int last_dot = 0;
  for (int col = first; col < end; ++col) {
    const char ch = buf.at(col);
    // A separator forgets any earlier dot, so a dot in a directory name is never taken as the
    // extension.
    if (ch == '/' || ch == '\\') last_dot = 0;
    if (ch == '.') last_dot = col;
  }
  if (last_dot == 0) {
    buf.set(end, '.');
    dot = end;
    return buf;
  }
  // Only the three characters after the dot are compared, so an extension such as TXTA is dropped
  // like TXT.
  const char x1 = upcased(buf.at(last_dot + 1));
  const char x2 = upcased(buf.at(last_dot + 2));
  const char x3 = upcased(buf.at(last_dot + 3));
  if (x1 == 'T' && x2 == 'X' && x3 == 'T') {
    c.txt_extension_flag = true;
    for (int col = last_dot + 1; col <= Text129::size; ++col) buf.set(col, ' ');
    dot = last_dot;
    return buf;
  }
  c.txt_extension_flag = false;
  // RES or SLT sets the listing flag; no extension clears it here.
  if ((x1 == 'R' && x2 == 'E' && x3 == 'S') || (x1 == 'S' && x2 == 'L' && x3 == 'T')) c.listing_file_flag = true;
  // Example: MODEL.ABC has first 1, end 10 and last_dot 6; columns 6 to 8 take 7 to 9, giving
  // MODELABC with '.' at column 9 and dot 9.
  for (int col = last_dot; col < end - 1; ++col) buf.set(col, buf.at(col + 1));
  buf.set(end - 1, '.');
  dot = end - 1;
  return buf;
}

std::string model_file_name(Engine& e, std::string_view extension) {
  // trimmed drops the blank padding, leaving a name such as MODEL.LIS.
  return std::string(model_name_with_extension(e, extension).trimmed());
}

std::string model_input_file_name(Engine& e, std::string_view extension) {
  return std::string(user_model_name_with_extension(e, extension).trimmed());
}

}  // namespace kelvo
