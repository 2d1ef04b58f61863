// The registry stand-in: hives as text files, keys and values in insertion order.
//
// Hive file "hive.reg" (bytes, LF line ends; any line that does not parse is skipped):
//   VRLM420 registry 1
//   [Software\Company\Product]        a key (components %-escaped), every key listed, parents first
//   Name=sz:text%00                   REG_SZ, data bytes %-escaped (the terminator shows as %00)
//   Count=dword:00000bb8              REG_DWORD of 4 bytes, hex
//   Blob=hex:0a0b0c                   REG_BINARY; any other type N as hex(N):...
// Names and texts escape the bytes 0x00-0x1F, 0x7F, '%', '=' (names), ']' (keys) as %XX.
#include "platform/registry/Registry.h"

#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/file/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>
#include <vector>

#ifndef VRLM_MACHINE_REGISTRY_DIR_DEFAULT
#define VRLM_MACHINE_REGISTRY_DIR_DEFAULT ""
#endif

namespace {

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  // The raw bytes as they were set: a text includes its NUL if the caller counted it, a REG_DWORD
  // is in host byte order.
  std::string data;
};

// Names compare without regard to ASCII case: the index holds them folded.
std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// Values and subkeys in insertion order, each found through an index by folded name.
struct Key {
  std::string name;
  std::vector<Value> values;
  // Held by pointer so that a Key keeps its address when the vector grows. Values lie in their
  // vector directly, so a Value pointer is good only until the next value is added or removed.
  std::vector<std::unique_ptr<Key>> children;
  // Folded name to position in values; childAt does the same for children. Both must be brought up
  // to date with each change of the vectors, or a lookup lands on the wrong item.
  std::unordered_map<std::string, size_t> valueAt;
  std::unordered_map<std::string, size_t> childAt;

  // Needed after an erase, which moves each later value down by one position.
  void ReindexValues() {
    valueAt.clear();
    for (size_t i = 0; i < values.size(); ++i) valueAt[Folded(values[i].name)] = i;
  }
  void ReindexChildren() {
    childAt.clear();
    for (size_t i = 0; i < children.size(); ++i) childAt[Folded(children[i]->name)] = i;
  }
};

// Deeper keys are refused: on creation, and in a hive file (the line is skipped and traced).
constexpr size_t kMaxKeyDepth = 512;

struct Hive {
  std::string folder;
  Key root;
  bool loaded = false;
  // The file's stat when root was last parsed or written. Refresh compares it with the present one
  // to decide whether root still holds.
  struct stat seen {};
  bool seenExists = false;
};

// What a handle stands for. It holds a path and no Key pointer, because a re-read of the hive
// rebuilds the whole tree; each call walks the path again.
struct OpenKey {
  std::string folder;
  std::vector<std::string> path;
  // Looked at by ChangeValues, and by RegCreateKeyEx before it adds a key.
  bool writable = false;
};

struct Registry {
  // Guards the hives, the handles and the counter. The exported calls that take a key handle lock
  // it once; the helpers expect it held and must not take it again, as it is not recursive.
  std::mutex lock;
  std::map<std::string, std::unique_ptr<Hive>> hives;
  std::map<HKEY, OpenKey> open;
  // Counts up and is not set back, so the number of a closed handle is not soon given to another
  // key.
  HKEY next = 0x1000;
};

// Not destroyed at exit, so static objects may still use the registry in their destructors.
Registry& Reg() {
  static auto* reg = new Registry;
  return *reg;
}

// A variable that is unset and one that is empty look the same to the callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The first variable that is set decides. With only HOME=/home/a the folder is
// /home/a/.config/vrlm420.
std::string UserFolder() {
  std::string all = Env("VRLM_REGISTRY_DIR");
  if (!all.empty()) return all + "/user";
  std::string user = Env("VRLM_USER_REGISTRY_DIR");
  if (!user.empty()) return user;
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) {
    std::string home = Env("HOME");
    config = (home.empty() ? std::string("/tmp") : home) + "/.config";
  }
  return config + "/vrlm420";
}

// Under VRLM_REGISTRY_DIR the two hives get subfolders of their own, since both use the same file
// name. The folder built in comes after the environment, and last a subfolder of the user's.
std::string MachineFolder() {
  std::string all = Env("VRLM_REGISTRY_DIR");
  if (!all.empty()) return all + "/machine";
  std::string machine = Env("VRLM_MACHINE_REGISTRY_DIR");
  if (!machine.empty()) return machine;
  std::string installed = VRLM_MACHINE_REGISTRY_DIR_DEFAULT;
  if (!installed.empty()) return installed;
  return UserFolder() + "/machine";
}

// False for handles made by opening a key, which is how Resolve tells them from the predefined
// ones. The environment is read at each call, while an opened handle keeps the folder it was
// opened with.
bool HiveFolder(HKEY hive, std::string* folder) {
  if (hive == HKEY_LOCAL_MACHINE) {
    *folder = MachineFolder();
    return true;
  }
  if (hive == HKEY_CURRENT_USER) {
    *folder = UserFolder();
    return true;
  }
  return false;
}

// ---- text form ----------------------------------------------------------------------------
std::string Escape(const std::string& s, const char* extra) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    // '%' itself is escaped so that Unescape gives back the same bytes: "50%" is written as
    // "50%25". Bytes from 0x80 up pass as they are.
    if (c < 0x20 || c == 0x7F || c == '%' || std::strchr(extra, c) != nullptr) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Takes both cases, as Escape writes capitals and ToHex small letters. -1 marks any other
// character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict: a '%' without two hex digits after it fails the whole string, and out then holds only
// the part before it.
bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    // Both digits must exist: in "a%41" the '%' is at 1 and the last digit at 3, just inside the
    // length of 4.
    if (i + 2 >= s.size()) return false;
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Two digits make a byte, so an odd length fails. As with Unescape, out is of use only when true
// is returned.
bool FromHex(const std::string& s, std::string* out) {
  if (s.size() % 2 != 0) return false;
  out->clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

std::string ToHex(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

Key* Child(Key& key, const std::string& name) {
  auto it = key.childAt.find(Folded(name));
  return it == key.childAt.end() ? nullptr : key.children[it->second].get();
}

// A key that exists under another casing is returned with its first spelling. Appending moves
// nothing, so one new index entry is enough.
Key* AddChild(Key& key, const std::string& name) {
  if (Key* existing = Child(key, name)) return existing;
  key.children.push_back(std::make_unique<Key>());
  key.children.back()->name = name;
  key.childAt[Folded(name)] = key.children.size() - 1;
  return key.children.back().get();
}

// Removes a subkey (and all below it); false when there is none of that name.
bool RemoveChild(Key& key, const std::string& name) {
  auto it = key.childAt.find(Folded(name));
  if (it == key.childAt.end()) return false;
  // Erasing the pointer frees the whole subtree; pointers to the key or anything below it end
  // here.
  key.children.erase(key.children.begin() + static_cast<long>(it->second));
  key.ReindexChildren();
  return true;
}

Value* FindValue(Key& key, const std::string& name) {
  auto it = key.valueAt.find(Folded(name));
  return it == key.valueAt.end() ? nullptr : &key.values[it->second];
}

// The caller must have made sure the name is new. A second value of the same name would take over
// the index entry and leave the first one beyond lookup. The name is folded first, because the
// move empties v.
void AddValue(Key& key, Value v) {
  const std::string folded = Folded(v.name);
  key.values.push_back(std::move(v));
  key.valueAt[folded] = key.values.size() - 1;
}

bool RemoveValue(Key& key, const std::string& name) {
  auto it = key.valueAt.find(Folded(name));
  if (it == key.valueAt.end()) return false;
  key.values.erase(key.values.begin() + static_cast<long>(it->second));
  key.ReindexValues();
  return true;
}

// Escape hides '=' in names, so the first '=' ends the name, and the first ':' after it ends the
// kind. A text may hold colons: "Dir=sz:C:\x%00" has the kind "sz" and the payload "C:\x%00". The
// key is changed only once the whole line has parsed.
void ParseValueLine(Key& key, const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return;
  size_t colon = line.find(':', eq + 1);
  if (colon == std::string::npos) return;
  Value v;
  if (!Unescape(line.substr(0, eq), &v.name)) return;
  std::string kind = line.substr(eq + 1, colon - eq - 1);
  std::string payload = line.substr(colon + 1);
  if (kind == "sz") {
    v.type = REG_SZ;
    if (!Unescape(payload, &v.data)) return;
  } else if (kind == "dword") {
    if (payload.size() != 8) return;
    std::string bytes;
    if (!FromHex(payload, &bytes)) return;
    DWORD d = 0;
    // The text has the high byte first whatever the host: "00000bb8" gives 0x0BB8, which is 3000.
    for (char c : bytes) d = (d << 8) | static_cast<unsigned char>(c);
    v.type = REG_DWORD;
    v.data.assign(reinterpret_cast<const char*>(&d), 4);  // stored in the host's order, as read
  } else if (kind == "hex") {
    v.type = REG_BINARY;
    if (!FromHex(payload, &v.data)) return;
  } else if (kind.size() > 5 && kind.compare(0, 4, "hex(") == 0 && kind.back() == ')') {
    char* end = nullptr;
    // Cuts the number out of the brackets: "hex(7)" has 6 characters, so one is taken from
    // position 4.
    std::string number = kind.substr(4, kind.size() - 5);
    unsigned long t = std::strtoul(number.c_str(), &end, 10);
    // The end check rejects trailing characters, as in "hex(7x)".
    if (number.empty() || *end != '\0' || t > 0xFFFFFFFFul) return;
    v.type = static_cast<DWORD>(t);
    if (!FromHex(payload, &v.data)) return;
  } else {
    return;
  }
  // When a name occurs twice in a key, the later line wins but keeps the place of the first.
  if (Value* existing = FindValue(key, v.name)) {
    *existing = std::move(v);
  } else {
    AddValue(key, std::move(v));
  }
}

// Builds the tree from nothing and reports no failure; a bad line costs only itself or, for a
// section line, its values. The format line at the top comes before any section and is passed
// over.
void Parse(const std::string& text, Key& root, const std::string& file) {
  root = Key{};
  Key* current = nullptr;  // values before the first section line are ignored
  size_t pos = 0;
  size_t lineNo = 0;
  while (pos < text.size()) {
    ++lineNo;
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      // Cleared before the line is checked, so the values under a bad section line are dropped
      // instead of landing in the key before it.
      current = nullptr;
      if (line.back() != ']') continue;
      std::string body = line.substr(1, line.size() - 2);
      // A key has one level more than it has separators, so 511 of them pass and 512 do not. The
      // raw text can be counted, since Escape writes a backslash inside a name as %5C.
      if (static_cast<size_t>(std::count(body.begin(), body.end(), '\\')) >= kMaxKeyDepth) {
        VRLM_TRACE("registry", "%s line %zu: a key deeper than %zu levels is skipped", file.c_str(), lineNo,
                   kMaxKeyDepth);
        continue;
      }
      Key* key = &root;
      bool ok = true;
      size_t start = 0;
      // "[]" skips this loop and selects the root itself, which is how Serialize writes the root's
      // values.
      while (ok && start < body.size()) {
        size_t sep = body.find('\\', start);
        std::string part;
        // Split first and unescape after, or a %5C inside a name would become a separator. An
        // empty component rejects the line.
        ok = Unescape(body.substr(start, sep == std::string::npos ? std::string::npos : sep - start), &part) &&
             !part.empty();
        if (ok) key = AddChild(*key, part);
        start = sep == std::string::npos ? body.size() : sep + 1;
      }
      if (ok) current = key;
      continue;
    }
    if (current) ParseValueLine(*current, line);
  }
}

// Writes a key before its subkeys and in stored order, so a later Parse restores the same order.
// The recursion goes as deep as the keys, which kMaxKeyDepth bounds.
void Serialize(const Key& key, const std::string& path, std::string& out) {
  out += "[" + path + "]\n";
  for (const Value& v : key.values) {
    out += Escape(v.name, "=");
    if (v.type == REG_SZ) {
      out += "=sz:" + Escape(v.data, "");
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
      DWORD d;
      std::memcpy(&d, v.data.data(), 4);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08x", d);
      out += "=dword:";
      out += buf;
    } else if (v.type == REG_BINARY) {
      out += "=hex:" + ToHex(v.data);
    } else {
      // Carries the type number for the rest, including a REG_DWORD that is not four bytes long,
      // so that the type comes back on reading.
      out += "=hex(" + std::to_string(v.type) + "):" + ToHex(v.data);
    }
    out += '\n';
  }
  for (const auto& child : key.children) {
    // The root's path is empty, so its children get no leading separator.
    std::string childPath = path.empty() ? Escape(child->name, "]\\") : path + "\\" + Escape(child->name, "]\\");
    Serialize(*child, childPath, out);
  }
}

std::string HivePath(const std::string& folder) { return folder + "/hive.reg"; }

bool ReadWhole(const std::string& path, std::string* out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// Re-reads the hive when its file changed (or was never read). Registry lock held.
Hive& Refresh(const std::string& folder, bool force = false) {
  Registry& r = Reg();
  // One hive per folder, held by pointer, so the returned reference outlasts later insertions. Key
  // pointers into it do not outlast a call that parses the file again.
  auto& slot = r.hives[folder];
  if (!slot) {
    slot = std::make_unique<Hive>();
    slot->folder = folder;
  }
  Hive& h = *slot;
  struct stat st {};
  // Taken before the reading: a file replaced in between differs from this stamp at the next call
  // and is then parsed again.
  bool exists = ::stat(HivePath(folder).c_str(), &st) == 0;
  bool changed = !h.loaded || force || exists != h.seenExists ||
                 (exists && (st.st_ino != h.seen.st_ino || st.st_size != h.seen.st_size ||
                             st.st_mtim.tv_sec != h.seen.st_mtim.tv_sec ||
                             st.st_mtim.tv_nsec != h.seen.st_mtim.tv_nsec));
  if (changed) {
    std::string text;
    if (exists && ReadWhole(HivePath(folder), &text)) {
      Parse(text, h.root, HivePath(folder));
    } else {
      h.root = Key{};
    }
    h.loaded = true;
    h.seenExists = exists;
    h.seen = st;
  }
  return h;
}

// Runs a change of one hive: under the hive's lock file, on a fresh read, then written out.
template <typename Change>
LONG Modify(const std::string& folder, Change change) {
  if (!CreateDirectories(folder)) return ERROR_CANTWRITE;
  // A file of its own is locked because hive.reg is replaced at each write; a lock on it would
  // stay with the old inode while the next writer locked the new one.
  int lockFd = ::open((folder + "/hive.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd < 0) return ERROR_CANTWRITE;
  while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Temporary files left by a writer that died are removed by the file replacement itself.
  // Every writer replaces the file, so a change by another process shows as another inode (or
  // size or time): the hive is parsed again only then, not on every write.
  Hive& h = Refresh(folder);
  // The change must set this only when it altered the tree, as nothing is written otherwise. It
  // must also leave the tree alone when it returns an error, because that path does not discard
  // the tree.
  bool changed = false;
  LONG result = change(h.root, changed);
  if (result == ERROR_SUCCESS && changed) {
    std::string text = "VRLM420 registry 1\n";
    Serialize(h.root, "", text);
    if (ReplaceFile(HivePath(folder), text.data(), text.size()) != ERROR_SUCCESS) {
      result = ERROR_CANTWRITE;
      h.loaded = false;  // drop the change that did not reach the file
    } else {
      struct stat st {};
      // Records the stamp of the file just written, so the next Refresh does not parse this
      // process's own write. It is taken while the lock file is still held, before another writer
      // using it can step in.
      h.seenExists = ::stat(HivePath(folder).c_str(), &st) == 0;
      h.seen = st;
    }
  }
  ::flock(lockFd, LOCK_UN);
  ::close(lockFd);
  return result;
}

// Accepts both separators and drops empty parts: "\A//B\" gives A and B. Null gives no parts,
// which stands for the key itself.
std::vector<std::string> SplitPath(const char* subKey) {
  std::vector<std::string> parts;
  if (!subKey) return parts;
  std::string s(subKey);
  size_t start = 0;
  while (start <= s.size()) {
    size_t sep = s.find_first_of("\\/", start);
    std::string part = s.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (!part.empty()) parts.push_back(part);
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
  return parts;
}

// An empty path gives the root; otherwise null as soon as one component is missing.
Key* Walk(Key& root, const std::vector<std::string>& path) {
  Key* key = &root;
  for (const auto& part : path) {
    key = Child(*key, part);
    if (!key) return nullptr;
  }
  return key;
}

// Resolves a handle (predefined or opened) into its hive folder and path. Registry lock held.
LONG Resolve(HKEY key, OpenKey* out) {
  std::string folder;
  if (HiveFolder(key, &folder)) {
    out->folder = folder;
    out->path.clear();
    // Predefined handles have an empty path and may write; for an opened one the stored copy
    // brings its own right.
    out->writable = true;
    return ERROR_SUCCESS;
  }
  auto it = Reg().open.find(key);
  if (it == Reg().open.end()) return ERROR_INVALID_HANDLE;
  *out = it->second;
  return ERROR_SUCCESS;
}

// Either right makes the handle writable for values and for new subkeys alike; the two are not
// told apart later.
bool Writable(REGSAM access) { return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

// The caller holds the registry lock, which covers both the counter and the map.
HKEY NewHandle(OpenKey key) {
  HKEY h = Reg().next++;
  Reg().open.emplace(h, std::move(key));
  return h;
}

// Finds the key of a handle on a fresh view of its hive. Registry lock held.
LONG KeyOf(HKEY key, OpenKey* base, Key** found) {
  LONG r = Resolve(key, base);
  if (r != ERROR_SUCCESS) return r;
  Hive& h = Refresh(base->folder);
  *found = Walk(h.root, base->path);
  // The handle is known but its path no longer leads anywhere: the key was deleted after it was
  // opened, perhaps by another process.
  return *found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Changes the values of an open key (lock held): change(key, changed) runs on the key as the
// hive file holds it now. A key opened to read only is refused, a deleted one is reported.
template <class Change>
LONG ChangeValues(HKEY key, Change change) {
  OpenKey base;
  const LONG r = Resolve(key, &base);
  if (r != ERROR_SUCCESS) return r;
  // Refused before Modify, which would otherwise create the folder and the lock file for a call
  // that changes nothing.
  if (!base.writable) return ERROR_ACCESS_DENIED;
  return Modify(base.folder, [&](Key& root, bool& changed) -> LONG {
    // Walked inside the change, on the tree Modify has just brought up to date under the file
    // lock, so a deletion by another process is noticed.
    Key* k = base.path.empty() ? &root : Walk(root, base.path);
    if (!k) return ERROR_KEY_DELETED;
    return change(k, changed);
  });
}

// The key an enumeration reads (lock held): a hive whose root is gone holds no more items.
LONG EnumKeyOf(HKEY key, Key** found) {
  OpenKey base;
  const LONG r = KeyOf(key, &base, found);
  if (r == ERROR_KEY_DELETED && base.path.empty()) return ERROR_NO_MORE_ITEMS;
  return r;
}

}  // namespace

// Gives an empty string for anything but the two predefined handles.
std::string RegistryHiveFolder(HKEY hive) {
  std::string folder;
  return HiveFolder(hive, &folder) ? folder : std::string();
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Reg().lock);
  OpenKey base;
  Key* start = nullptr;
  LONG r = KeyOf(key, &base, &start);
  if (r == ERROR_KEY_DELETED && base.path.empty()) r = ERROR_SUCCESS;  // empty hive
  if (r != ERROR_SUCCESS) return r;
  // A null or empty subKey gives no parts, and the result is a second handle to the same key with
  // its own access.
  std::vector<std::string> more = SplitPath(subKey);
  OpenKey target = base;
  target.path.insert(target.path.end(), more.begin(), more.end());
  Hive& h = Refresh(target.folder);
  Key* found = Walk(h.root, target.path);
  if (!found) return ERROR_FILE_NOT_FOUND;
  // Keep the stored spelling of each component.
  Key* k = &h.root;
  // The walk above has proved that each component exists, so Child cannot return null in this
  // loop.
  for (auto& part : target.path) {
    k = Child(*k, part);
    part = k->name;
  }
  // The right comes from this call's access, not from the handle the path starts at.
  target.writable = Writable(access);
  *result = NewHandle(std::move(target));
  return ERROR_SUCCESS;
}

// Looks first and goes through Modify only when the key is missing, so opening an existing one
// takes no file lock and writes nothing.
LONG RegCreateKeyEx(HKEY key, const char* subKey, REGSAM access, HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Reg().lock);
  OpenKey base;
  LONG r = Resolve(key, &base);
  if (r != ERROR_SUCCESS) return r;
  OpenKey target = base;
  std::vector<std::string> more = SplitPath(subKey);
  target.path.insert(target.path.end(), more.begin(), more.end());
  // Counts the starting key's own path too, the same limit that Parse sets for a hive file.
  if (target.path.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  Hive& view = Refresh(target.folder);
  if (!Walk(view.root, target.path)) {
    // AddChild below works from the root and would quietly bring a deleted starting key back, so
    // that case ends here.
    if (!base.path.empty() && !Walk(view.root, base.path)) return ERROR_KEY_DELETED;
    // Only adding needs the right; an existing key was found above and opens from a read-only
    // handle too.
    if (!base.writable) return ERROR_ACCESS_DENIED;
    r = Modify(target.folder, [&](Key& root, bool& changed) {
      Key* k = &root;
      for (const auto& part : target.path) {
        // Judged on the tree under the file lock. If another process made the key since the look
        // above, created stays false, nothing is written and the disposition says existing.
        if (!Child(*k, part)) created = true;
        k = AddChild(*k, part);
      }
      changed = created;
      return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS) return r;
  }
  Hive& h = Refresh(target.folder);
  Key* k = &h.root;
  for (auto& part : target.path) {
    k = Child(*k, part);
    // The file lock is free again, so another process may have deleted the key just created.
    if (!k) return ERROR_KEY_DELETED;
    part = k->name;
  }
  target.writable = Writable(access);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(std::move(target));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  std::lock_guard<std::mutex> guard(Reg().lock);
  // Predefined handles are not in the map; closing them succeeds and does nothing.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  // Closing the same handle twice gives ERROR_INVALID_HANDLE the second time.
  return Reg().open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// With data null it reports type and size only, so a caller can ask first and then supply a
// buffer. A null name means the value whose name is empty.
LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* type, BYTE* data, DWORD* size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Reg().lock);
  OpenKey base;
  Key* k = nullptr;
  LONG r = KeyOf(key, &base, &k);
  if (r == ERROR_KEY_DELETED && base.path.empty()) return ERROR_FILE_NOT_FOUND;
  if (r != ERROR_SUCCESS) return r;
  Value* v = FindValue(*k, valueName ? valueName : "");
  if (!v) return ERROR_FILE_NOT_FOUND;
  // Set before the size check, so the caller learns the type with ERROR_MORE_DATA as well.
  if (type) *type = v->type;
  DWORD needed = static_cast<DWORD>(v->data.size());
  if (data) {
    // All or nothing: 10 bytes for a buffer of 4 set *size to 10 and copy none.
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    // Copies exactly the stored bytes; no NUL is added to a text that was stored without one.
    std::memcpy(data, v->data.data(), needed);
  }
  if (size) *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size != 0) return ERROR_INVALID_PARAMETER;
  // Four bytes are what the dword form of the hive file holds.
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Reg().lock);
  std::string name = valueName ? valueName : "";
  std::string bytes(reinterpret_cast<const char*>(data), size);
  return ChangeValues(key, [&](Key* k, bool& changed) -> LONG {
    // An existing value keeps its place and the spelling of its name. Setting the same type and
    // bytes again leaves changed false, which spares the file a rewrite.
    Value* v = FindValue(*k, name);
    if (!v) {
      AddValue(*k, Value{name, type, bytes});
      changed = true;
    } else if (v->type != type || v->data != bytes) {
      v->type = type;
      v->data = bytes;
      changed = true;
    }
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY key, const char* valueName) {
  std::lock_guard<std::mutex> guard(Reg().lock);
  std::string name = valueName ? valueName : "";
  return ChangeValues(key, [&](Key* k, bool& changed) -> LONG {
    // A missing value is reported with changed still false, so the file is not written.
    if (!RemoveValue(*k, name)) return ERROR_FILE_NOT_FOUND;
    changed = true;
    return ERROR_SUCCESS;
  });
}

namespace {
LONG DeleteKey(HKEY key, const char* subKey, bool tree) {
  std::vector<std::string> more = SplitPath(subKey);
  if (more.empty()) return ERROR_INVALID_PARAMETER;  // a key does not delete itself here
  std::lock_guard<std::mutex> guard(Reg().lock);
  OpenKey base;
  LONG r = Resolve(key, &base);
  if (r != ERROR_SUCCESS) return r;
  std::vector<std::string> path = base.path;
  path.insert(path.end(), more.begin(), more.end());
  return Modify(base.folder, [&](Key& root, bool& changed) -> LONG {
    // path has at least one component, as more is not empty, so the last one can be split off as
    // the key to delete.
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Key* parent = parentPath.empty() ? &root : Walk(root, parentPath);
    if (!parent) return ERROR_FILE_NOT_FOUND;
    Key* child = Child(*parent, path.back());
    if (!child) return ERROR_FILE_NOT_FOUND;
    // Without tree, a key that has subkeys is refused; its own values do not hold it back and go
    // with it.
    if (!tree && !child->children.empty()) return ERROR_ACCESS_DENIED;
    RemoveChild(*parent, path.back());
    changed = true;
    return ERROR_SUCCESS;
  });
}
}  // namespace

LONG RegDeleteKey(HKEY key, const char* subKey) { return DeleteKey(key, subKey, false); }
LONG RegDeleteTree(HKEY key, const char* subKey) { return DeleteKey(key, subKey, true); }

// The index is a position in insertion order. Deleting value 0 moves the next one to 0, so a
// caller that deletes while listing has to stay at 0 or work down from the end.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* type, BYTE* data,
                  DWORD* dataSize) {
  if (!name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Reg().lock);
  Key* k = nullptr;
  const LONG r = EnumKeyOf(key, &k);
  if (r != ERROR_SUCCESS) return r;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  // On entry *nameSize counts the NUL, on return it does not: "Count" needs 6 and comes back as 5.
  // A caller must set it again before each call. Both size checks precede the copying, so a call
  // that fails leaves the buffers alone.
  if (v.name.size() + 1 > *nameSize) return ERROR_MORE_DATA;
  if (data && v.data.size() > *dataSize) {
    *dataSize = static_cast<DWORD>(v.data.size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(name, v.name.c_str(), v.name.size() + 1);
  *nameSize = static_cast<DWORD>(v.name.size());
  if (type) *type = v.type;
  if (data) std::memcpy(data, v.data.data(), v.data.size());
  // Set with data null as well, which lets a caller ask for the length alone.
  if (dataSize) *dataSize = static_cast<DWORD>(v.data.size());
  return ERROR_SUCCESS;
}

// Lists direct subkeys by name, in insertion order, with the same size rule and the same shift
// after a deletion as RegEnumValue.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameSize) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Reg().lock);
  Key* k = nullptr;
  const LONG r = EnumKeyOf(key, &k);
  if (r != ERROR_SUCCESS) return r;
  if (index >= k->children.size()) return ERROR_NO_MORE_ITEMS;
  const std::string& n = k->children[index]->name;
  if (n.size() + 1 > *nameSize) return ERROR_MORE_DATA;
  std::memcpy(name, n.c_str(), n.size() + 1);
  *nameSize = static_cast<DWORD>(n.size());
  return ERROR_SUCCESS;
}
