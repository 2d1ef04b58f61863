// The private-profile calls on plain ini text files.
#include "platform/registry/IniFile.h"

#include "platform/base/ErrorCodes.h"
#include "platform/base/Trace.h"
#include "platform/file/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Far beyond any ini file the console writes; a larger file is refused, not read.
constexpr size_t kMaxIniFileSize = 16u << 20;

// Strips blanks and tabs only; a string of nothing else gives "". The CR of a line end is already
// gone, taken off by ParseText.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Folds A-Z by hand, so the result does not depend on the locale; bytes above 0x7F must match
// exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// One line of the file, classified.
struct Line {
  // The line as WriteLines puts it back. Name and value are only derived from it, so an edit has
  // to build a new line through Classify rather than set them alone.
  std::string text;
  enum Kind { Other, Section, Entry } kind = Other;
  std::string name;   // section name or key (trimmed)
  std::string value;  // entry value (trimmed, quotes kept)
};

// " Port = 12 " becomes an Entry with name "Port" and value "12", while text keeps its blanks. A
// line that starts with '[' but has no ']' stays Other, even if it holds a '='.
Line Classify(const std::string& text) {
  Line line;
  line.text = text;
  std::string t = Trim(text);
  if (t.empty() || t[0] == ';') return line;
  if (t[0] == '[') {
    // The first ']' ends the name and what follows it survives only in text: "[Ports] ; x" is the
    // section "Ports".
    size_t close = t.find(']');
    if (close != std::string::npos) {
      line.kind = Line::Section;
      line.name = Trim(t.substr(1, close - 1));
    }
    return line;
  }
  // The first '=' splits the line, so "a=b=c" has the value "b=c".
  size_t eq = t.find('=');
  if (eq == std::string::npos) return line;
  line.kind = Line::Entry;
  line.name = Trim(t.substr(0, eq));
  line.value = Trim(t.substr(eq + 1));
  return line;
}

// The parsed lines of one file as it was when read.
struct Parsed {
  std::vector<Line> lines;
  bool bom = false;  // the file began with a UTF-8 byte-order mark (kept on writing)
};

// Files read once and kept until they change on disk (device, inode, size or time differ).
struct CachedFile {
  struct stat seen {};
  // Shared and const: a reader keeps the lines it was given even when the cache entry is replaced
  // or erased meanwhile.
  std::shared_ptr<const Parsed> parsed;
};

std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}
// Allocated once and not destroyed, so a call made while static objects are torn down at exit
// still finds the map. Hold CacheLock while using it.
std::map<std::string, CachedFile>& Cache() {
  static auto* cache = new std::map<std::string, CachedFile>;
  return *cache;
}

// The inode tells a file replaced by rename from its predecessor even when size and time happen to
// agree.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Splits at LF and drops one CR before it, which lets WriteLines append CR LF to each line. A last
// line without a line end still counts, and a final line end adds no empty line: "a\r\nb" and
// "a\r\nb\r\n" both give two lines.
std::shared_ptr<const Parsed> ParseText(const std::string& data) {
  auto parsed = std::make_shared<Parsed>();
  size_t pos = 0;
  if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    parsed->bom = true;
    pos = 3;
  }
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    std::string text = data.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? data.size() : nl + 1;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    parsed->lines.push_back(Classify(text));
  }
  return parsed;
}

// Writers need the difference: a missing file may be created, a refused one must stay as it is.
enum class ReadResult { kRead, kMissing, kRefused };

// The file's lines, from the cache while the file is unchanged. A file larger than any the
// console writes is refused (ERROR_INVALID_DATA) rather than read into memory.
ReadResult ReadFile(const std::string& path, std::shared_ptr<const Parsed>& out) {
  static const auto empty = std::make_shared<const Parsed>();
  // Set before anything can fail, so the caller has a valid, empty set of lines on each return
  // path.
  out = empty;
  struct stat st {};
  // The lock covers the lookup only; reading and parsing further down run without it, so a large
  // file does not hold up lookups of others.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::lock_guard<std::mutex> guard(CacheLock());
    auto it = Cache().find(path);
    if (it != Cache().end() && SameFile(it->second.seen, st)) {
      out = it->second.parsed;
      return ReadResult::kRead;
    }
  }
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait; this way it opens at once
  // and the fstat check below turns it away.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return ReadResult::kMissing;
  if (fd < 0) {
    SetLastError(static_cast<DWORD>(ErrorFromErrno(errno)));
    return ReadResult::kRefused;
  }
  // Asks the descriptor again instead of relying on the earlier stat: the path may have been given
  // to another file in between, and both the checks and the cache stamp must describe the file
  // being read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return ReadResult::kRefused;
  }
  if (st.st_size > static_cast<off_t>(kMaxIniFileSize)) {
    ::close(fd);
    VRLM_TRACE("ini", "%s: %lld bytes, more than the %zu an ini file may hold: not read", path.c_str(),
               static_cast<long long>(st.st_size), kMaxIniFileSize);
    SetLastError(ERROR_INVALID_DATA);
    return ReadResult::kRefused;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
    if (data.size() > kMaxIniFileSize) break;  // grew while read: the next call refuses it
  }
  ::close(fd);
  out = ParseText(data);
  std::lock_guard<std::mutex> guard(CacheLock());
  // The stamp was taken before the reading began. A change made during the read therefore differs
  // from it at the next call, and the file is read again.
  Cache()[path] = CachedFile{st, out};
  return ReadResult::kRead;
}

// Reading calls: the file's lines (none when missing or refused).
std::shared_ptr<const Parsed> Lines(const char* fileName) {
  std::shared_ptr<const Parsed> parsed;
  // Only a null or empty file name leaves parsed null; the next line then supplies the empty set,
  // so callers need no null check.
  if (fileName && *fileName) ReadFile(ToLocalPath(fileName), parsed);
  if (!parsed) parsed = std::make_shared<const Parsed>();
  return parsed;
}

// Each line gets CR LF, the last one and those that came with a bare LF included. The size is
// checked before the file is touched, so nothing is written that ReadFile would refuse afterwards.
BOOL WriteLines(const std::string& path, const Parsed& parsed) {
  std::string data = parsed.bom ? "\xEF\xBB\xBF" : "";
  for (const Line& line : parsed.lines) data += line.text + "\r\n";
  if (data.size() > kMaxIniFileSize) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  LONG r = ReplaceFile(path, data.data(), data.size());
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(CacheLock());
  Cache().erase(path);  // read again at the next call (the file is new)
  return TRUE;
}

// [begin, end) of the section's lines after its header; begin = npos when missing.
void FindSection(const std::vector<Line>& lines, const std::string& section, size_t* header, size_t* end) {
  *header = std::string::npos;
  *end = lines.size();
  // The first header with the name counts and the next header of whatever name ends the section.
  // For "[A]", "x=1", "[B]" and the section "a", header is 0 and end is 2. A second section of the
  // same name is not looked at.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Line::Section) continue;
    if (*header != std::string::npos) {
      *end = i;
      return;
    }
    if (SameName(lines[i].name, section)) *header = i;
  }
}

// Takes off one matching pair. The length check keeps a value that is a single quote character
// from being treated as its own partner.
std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// Cuts without an error: "network" into 5 bytes gives "netw" and returns 4.
DWORD CopyText(const std::string& text, char* out, DWORD size) {
  if (!out || size == 0) return 0;
  DWORD n = static_cast<DWORD>(text.size());
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n;
}

// Copies a double-NUL list; returns the characters copied without the final NUL.
DWORD CopyList(const std::vector<std::string>& items, char* out, DWORD size) {
  if (!out || size == 0) return 0;
  std::string all;
  for (const auto& item : items) {
    all += item;
    all += '\0';
  }
  // The items "a" and "bc" make 5 characters with their NULs, plus the final one: a buffer of 6
  // takes them whole and 5 is returned.
  if (all.size() + 1 <= size) {
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = '\0';
    // An empty list still ends in two NULs where there is room, for readers that look for the
    // pair.
    if (all.empty() && size > 1) out[1] = '\0';
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  // The last two bytes are kept for the closing NULs, so the cut may fall inside an item: "a",
  // "bc" into 5 bytes gives "a", "b" and returns 3.
  std::memcpy(out, all.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}


}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* out, DWORD size, const char* fileName) {
  const std::shared_ptr<const Parsed> parsed = Lines(fileName);
  const std::vector<Line>& lines = parsed->lines;
  if (!section) {
    std::vector<std::string> names;
    for (const Line& l : lines) {
      if (l.kind == Line::Section) names.push_back(l.name);
    }
    return CopyList(names, out, size);
  }
  size_t header, end;
  FindSection(lines, section, &header, &end);
  if (!key) {
    std::vector<std::string> keys;
    if (header != std::string::npos) {
      for (size_t i = header + 1; i < end; ++i) {
        if (lines[i].kind == Line::Entry) keys.push_back(lines[i].name);
      }
    }
    return CopyList(keys, out, size);
  }
  if (header != std::string::npos) {
    for (size_t i = header + 1; i < end; ++i) {
      // The first entry of that name wins. One with an empty value is found and gives "", not the
      // default.
      if (lines[i].kind == Line::Entry && SameName(lines[i].name, key)) {
        return CopyText(Unquote(lines[i].value), out, size);
      }
    }
  }
  // The default loses trailing spaces but not tabs, and its quotes stay, unlike those of a stored
  // value.
  std::string def = defaultValue ? defaultValue : "";
  size_t last = def.find_last_not_of(' ');
  def = last == std::string::npos ? "" : def.substr(0, last + 1);
  return CopyText(def, out, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue, const char* fileName) {
  char buf[64];
  // Checked here because a null section or key would make the string call return a list of names.
  if (!section || !key) return static_cast<UINT>(defaultValue);
  // With "" as the default, length 0 covers both a missing and an empty entry.
  if (GetPrivateProfileString(section, key, "", buf, sizeof buf, fileName) == 0) {
    return static_cast<UINT>(defaultValue);
  }
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  // Takes one sign of either kind and remembers only the minus; it may stand before "0x" too.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  unsigned long long v = 0;
  // Stops at the first character that is no digit of the base: "12abc" gives 12, "abc" gives 0.
  for (; *p; ++p) {
    int d;
    if (*p >= '0' && *p <= '9') {
      d = *p - '0';
    } else if (base == 16 && *p >= 'a' && *p <= 'f') {
      d = *p - 'a' + 10;
    } else if (base == 16 && *p >= 'A' && *p <= 'F') {
      d = *p - 'A' + 10;
    } else {
      break;
    }
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Clamping at each step also keeps the 64-bit product of the next digit from overflowing.
    if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;  // saturate rather than wrap on garbage
  }
  UINT result = static_cast<UINT>(v);
  // Unsigned wrap gives the two's complement pattern: "-5" returns 0xFFFFFFFB, which is -5 as an
  // INT.
  return negative ? 0u - result : result;
}

DWORD GetPrivateProfileSection(const char* section, char* out, DWORD size, const char* fileName) {
  const std::shared_ptr<const Parsed> parsed = Lines(fileName);
  const std::vector<Line>& lines = parsed->lines;
  std::vector<std::string> pairs;
  if (section) {
    size_t header, end;
    FindSection(lines, section, &header, &end);
    if (header != std::string::npos) {
      for (size_t i = header + 1; i < end; ++i) {
        // Rebuilt from the trimmed parts, so "Port = 12" is listed as "Port=12"; quotes stay,
        // comment lines are left out.
        if (lines[i].kind == Line::Entry) pairs.push_back(lines[i].name + "=" + lines[i].value);
      }
    }
  }
  return CopyList(pairs, out, size);
}

DWORD GetPrivateProfileSectionNames(char* out, DWORD size, const char* fileName) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, out, size, fileName);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
  if (!section || !fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = ToLocalPath(fileName);
  std::shared_ptr<const Parsed> old;
  const ReadResult read = ReadFile(path, old);
  if (read == ReadResult::kRefused) return FALSE;  // never replace what could not be read
  // Edits go to a copy, because the parsed lines are shared with the cache and with readers.
  Parsed file = *old;
  std::vector<Line>& lines = file.lines;
  const bool exists = read == ReadResult::kRead;
  size_t header, end;
  FindSection(lines, section, &header, &end);
  if (!key) {  // delete the section
    // Deleting what is not there succeeds without rewriting the file.
    if (header == std::string::npos) return TRUE;
    // Everything up to the next header goes, comments and blank lines included.
    lines.erase(lines.begin() + static_cast<long>(header), lines.begin() + static_cast<long>(end));
    return WriteLines(path, file);
  }
  size_t found = std::string::npos;
  if (header != std::string::npos) {
    for (size_t i = header + 1; i < end; ++i) {
      if (lines[i].kind == Line::Entry && SameName(lines[i].name, key)) {
        found = i;
        break;
      }
    }
  }
  if (!value) {  // delete the key
    if (found == std::string::npos) return TRUE;
    lines.erase(lines.begin() + static_cast<long>(found));
    return WriteLines(path, file);
  }
  if (found != std::string::npos) {
    // The key keeps the spelling it has in the file; blanks that stood around the '=' are lost.
    lines[found] = Classify(lines[found].name + "=" + value);
  } else if (header != std::string::npos) {
    // Steps back over blank lines so the new entry joins the others and the gap before the next
    // section stays. With "[A]", "x=1", "", "[B]", end is 3 and the entry goes in at 2.
    size_t at = end;
    while (at > header + 1 && Trim(lines[at - 1].text).empty()) --at;
    lines.insert(lines.begin() + static_cast<long>(at), Classify(std::string(key) + "=" + value));
  } else {
    // One blank line sets the new section apart, unless the file is empty or already ends in one.
    if (exists && !lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(Classify(""));
    lines.push_back(Classify("[" + std::string(section) + "]"));
    lines.push_back(Classify(std::string(key) + "=" + value));
  }
  return WriteLines(path, file);
}

// Null pairs delete the section, while an empty list keeps its header and leaves no lines under
// it.
BOOL WritePrivateProfileSection(const char* section, const char* pairs, const char* fileName) {
  if (!section || !fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = ToLocalPath(fileName);
  std::shared_ptr<const Parsed> old;
  if (ReadFile(path, old) == ReadResult::kRefused) return FALSE;
  Parsed file = *old;
  std::vector<Line>& lines = file.lines;
  size_t header, end;
  FindSection(lines, section, &header, &end);
  std::vector<Line> body;
  // Each step jumps past one string and its NUL; the empty string after the last item ends the
  // walk.
  for (const char* p = pairs; p && *p; p += std::strlen(p) + 1) body.push_back(Classify(p));
  if (header == std::string::npos) {
    if (!pairs) return TRUE;
    if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(Classify(""));
    lines.push_back(Classify("[" + std::string(section) + "]"));
    lines.insert(lines.end(), body.begin(), body.end());
  } else if (!pairs) {
    lines.erase(lines.begin() + static_cast<long>(header), lines.begin() + static_cast<long>(end));
  } else {
    // The header line stays as written; the old body goes with its comments and blank lines.
    lines.erase(lines.begin() + static_cast<long>(header) + 1, lines.begin() + static_cast<long>(end));
    lines.insert(lines.begin() + static_cast<long>(header) + 1, body.begin(), body.end());
  }
  return WriteLines(path, file);
}
