// The PBX data of the simulator: program lines keyed by their header, in the order first seen.
#include "tools/pbxsim/PbxSimLines.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

// Stores program lines in a vector and finds them by the text before the slash through a hash
// index that maps each header to its position. Put is the one place that adds or replaces a line;
// Set, LoadFile and RestoreArea all end in it, which keeps vector and index in step. Show requests
// are answered from the same store, by index lookup when they hold no star and by a scan with the
// star matcher otherwise.
std::string CPbxSimLines::HeaderOf(const std::string& line) {
  const std::size_t slash = line.find('/');
  return slash == std::string::npos ? std::string() : line.substr(0, slash);
}

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A "*" of a request stands for a "*" of the header or for one or more digits. The header is
// read once, keeping the set of request positions it can have reached (and the stars still
// taking digits), so the time grows with the product of the two lengths, never exponentially
// with the number of stars.
bool Matches(std::string_view request, std::string_view header) {
  const std::size_t m = request.size();
  std::vector<char> at(m + 1, 0);    // about to match request[r]
  std::vector<char> star(m + 1, 0);  // inside the star at r, one digit or more taken
  std::vector<char> nextAt(m + 1, 0);
  std::vector<char> nextStar(m + 1, 0);
  at[0] = 1;
  for (const char c : header) {
    std::fill(nextAt.begin(), nextAt.end(), 0);
    std::fill(nextStar.begin(), nextStar.end(), 0);
    for (std::size_t r = 0; r < m; ++r) {
      if (at[r]) {
        // A star meets a literal star by stepping past it at once, or a digit by entering the
        // digit-taking state. It never takes both, so "*" does not match "*1".
        if (request[r] == '*') {
          if (c == '*') nextAt[r + 1] = 1;
          if (IsDigit(c)) nextStar[r] = 1;
        } else if (request[r] == c) {
          nextAt[r + 1] = 1;
        }
      }
      if (star[r] && IsDigit(c)) nextStar[r] = 1;
    }
    // Runs after the whole step so that the position behind a star is tried only on the next
    // header character. For "009S*" against "009S00", the first 0 after the S already reaches the
    // end position, and the second 0 keeps the star going and reaches it again.
    for (std::size_t r = 0; r < m; ++r) {
      if (nextStar[r]) nextAt[r + 1] = 1;  // the star may end after any digit
    }
    at.swap(nextAt);
    star.swap(nextStar);
  }
  // The end position has no outgoing step, so it counts only if the last header character reached
  // it: "009S" does not match "009S00".
  return at[m] != 0;
}

}  // namespace

char CPbxSimLines::AreaOf(const std::string& header) {
  const bool numbered = header.size() >= 4 && IsDigit(header[0]) && IsDigit(header[1]) && IsDigit(header[2]);
  if (numbered) {
    // Must come before the switch: "001S00" would otherwise be filed under 'S' by its fourth
    // character.
    if (header.compare(0, 3, "001") == 0) return 'X';
    switch (header[3]) {
      case 'C': return 'C';
      case 'E': return 'E';
      case 'P': return 'P';
      default: return 'S';
    }
  }
  if (header.size() >= 2 && header[0] == 'D' && IsDigit(header[1])) return 'D';
  // This is a header that begins with P, such as "P01BC05"; area 'P' comes only from a P in fourth
  // place after three digits.
  if (header.size() >= 2 && header[0] == 'P' && IsDigit(header[1])) return 'E';
  if (header.compare(0, 2, "PP") == 0) return 'E';
  if (header.compare(0, 2, "SN") == 0) return header.find('E') != std::string::npos ? 'E' : 'S';
  return 'S';
}

bool CPbxSimLines::RequestNames(const std::string& request, const std::string& header) {
  return !request.empty() && Matches(request, header);
}

bool CPbxSimLines::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<std::string> lines;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (HeaderOf(line).empty()) {
      std::ostringstream text;
      text << path << ":" << number << ": line without a header";
      error = text.str();
      return false;
    }
    lines.push_back(line);
  }
  // getline stops the loop both at the end of the file and on a read error; only the stream's bad
  // state tells them apart. The store is changed after this check, so a failed load leaves the old
  // lines in place.
  if (in.bad()) {
    error = "read error in " + path;
    return false;
  }
  Set(lines);
  return true;
}

void CPbxSimLines::Set(const std::vector<std::string>& lines) {
  m_lines.clear();
  m_index.clear();
  for (const std::string& line : lines) Put(line);
}

bool CPbxSimLines::Put(const std::string& line) {
  const std::string header = HeaderOf(line);
  if (header.empty()) return false;
  const auto found = m_index.find(header);
  if (found != m_index.end()) {
    // The line keeps its position, so the index entry stays valid. In a list with duplicate
    // headers the last text wins, at the place of the first.
    m_lines[found->second] = line;
  } else {
    m_index.emplace(header, m_lines.size());
    m_lines.push_back(line);
  }
  return true;
}

bool CPbxSimLines::Get(const std::string& header, std::string& line) const {
  const auto found = m_index.find(header);
  if (found == m_index.end()) return false;
  line = m_lines[found->second];
  return true;
}

void CPbxSimLines::RestoreArea(char area, const std::vector<std::string>& defaults) {
  std::unordered_map<std::string, std::string> wanted;
  std::vector<std::string> order;
  for (const std::string& line : defaults) {
    const std::string header = HeaderOf(line);
    if (header.empty() || AreaOf(header) != area) continue;
    // The first default for a header wins here, unlike in Put, and order remembers the sequence
    // that the hash map loses.
    if (wanted.emplace(header, line).second) order.push_back(header);
  }
  std::vector<std::string> kept;
  kept.reserve(m_lines.size());
  for (const std::string& line : m_lines) {
    const std::string header = HeaderOf(line);
    if (AreaOf(header) != area) {
      kept.push_back(line);
      continue;
    }
    const auto found = wanted.find(header);
    if (found == wanted.end()) continue;
    kept.push_back(found->second);
    // What is left in wanted after this loop are the defaults the store lacked. With 009S00 and
    // 009S02 stored and defaults for 009S00 and 009S01, the first is reset, the second dropped and
    // 009S01 appended.
    wanted.erase(found);
  }
  for (const std::string& header : order) {
    const auto found = wanted.find(header);
    if (found != wanted.end()) kept.push_back(found->second);
  }
  Set(kept);
}

std::vector<std::string> CPbxSimLines::Answer(const std::string& showText) const {
  std::vector<std::size_t> indexes;
  AnswerIndexes(showText, indexes);
  std::vector<std::string> answer;
  answer.reserve(indexes.size());
  for (const std::size_t index : indexes) answer.push_back(m_lines[index]);
  return answer;
}

void CPbxSimLines::AnswerIndexes(std::string_view showText, std::vector<std::size_t>& indexes) const {
  indexes.clear();
  // Each line once, where it is first named ("009S00" and "009S*" both name 009S00).
  std::vector<bool> named;
  auto take = [&](std::size_t index) {
    if (named[index]) return;
    named[index] = true;
    indexes.push_back(index);
  };
  bool anyRequest = false;
  std::size_t begin = 0;
  while (begin < showText.size()) {
    std::size_t end = showText.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = showText.size();
    const std::string_view request = showText.substr(begin, end - begin);
    begin = end + 1;
    // CR LF leaves an empty piece between its two characters, which is not a request. A text of
    // line ends alone therefore counts as empty and names every line.
    if (request.empty()) continue;
    if (!anyRequest) {
      anyRequest = true;
      named.assign(m_lines.size(), false);
    }
    if (request.find('*') == std::string_view::npos) {
      const auto found = m_index.find(std::string(request));
      if (found != m_index.end()) take(found->second);
      continue;
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      const std::string_view line = m_lines[i];
      const std::size_t slash = line.find('/');
      if (Matches(request, slash == std::string_view::npos ? std::string_view() : line.substr(0, slash))) take(i);
    }
  }
  // Requests that match nothing give an empty answer; only a text without requests falls through
  // to the full list.
  if (anyRequest) return;
  indexes.resize(m_lines.size());
  for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
}
